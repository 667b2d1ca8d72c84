#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QThread>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QQuickItem;

// The tour's smart-keyboard practice field, read from the smart keyboard's own thread: every
// read runs on the UI thread and waits for it at most 100 ms, else gives its type's default.
namespace OnboardingPracticeField {

// The field shown now; it stays registered until it is destroyed or another one is shown.
void Register(QQuickItem* field);
QPointer<QQuickItem> Current();

struct FieldSnapshot {
  QString Text;
  int Caret = 0;
  int SelectionStart = 0;
  int SelectionEnd = 0;
  bool operator==(const FieldSnapshot&) const = default;
};

// The field's text, caret and selection; what the reads below are made of. UI thread only.
FieldSnapshot ReadSnapshot(QQuickItem& field);

template <class Result>
Result OnUiThread(std::function<Result(QQuickItem&)> read, int waitMilliseconds = 100) {
  const QPointer<QQuickItem> field = Current();
  if (!field) return Result{};
  if (QThread::currentThread() == QCoreApplication::instance()->thread()) return read(*field);
  // Shared with the posted read, which may run after this wait gave up.
  struct Exchange {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    Result result{};
  };
  const auto exchange = std::make_shared<Exchange>();
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [exchange, field, read = std::move(read)] {
        std::optional<Result> answer;
        try {
          if (field) answer = read(*field);
        } catch (...) {
        }
        const std::lock_guard guard(exchange->lock);
        if (answer) exchange->result = std::move(*answer);
        exchange->finished = true;
        exchange->done.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock guard(exchange->lock);
  if (!exchange->done.wait_for(guard, std::chrono::milliseconds(waitMilliseconds), [&] { return exchange->finished; })) {
    return Result{};
  }
  return exchange->result;
}

struct TextAround {
  QString Before;  // at most the count asked for, up to the caret
  QString After;   // at most the count asked for, from the caret on
  bool operator==(const TextAround&) const = default;
};

struct Selection {
  int Start = 0;
  int End = 0;
  QString Text;
  bool operator==(const Selection&) const = default;
};

// The reads the smart keyboard makes.
QString TextLeftOfCaret(int count);
// Selects at most `count` characters up to the caret and gives the text it selected.
QString SelectBeforeCaret(int count);
std::optional<int> CaretOffset();
TextAround TextAroundCaret(int count);
FieldSnapshot Snapshot();

namespace SelectedRange {
// The selected text and where it lies; none when nothing is selected.
std::optional<Selection> Observe();
// Leaves the caret at the selection's end with nothing selected; false without a field.
bool Collapse();
}  // namespace SelectedRange

}  // namespace OnboardingPracticeField
