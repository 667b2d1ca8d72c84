#include "Shell/Updates/RecognitionTierWatch.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <condition_variable>
#include <coroutine>
#include <exception>
#include <mutex>
#include <optional>

#include "Foundation/AppLog.h"
#include "Foundation/Cancellation.h"
#include "Foundation/OnThreadPool.h"
#include "Speech/ConnectionCost.h"
#include "Speech/RecognitionModelInstaller.h"

using Outcome = RecognitionTierSwitch::Outcome;
using Result = RecognitionTierSwitch::Result;

// What the passes share with the UI thread. The UI thread's answers are given only while the watch
// is not disposed; Dispose lets them go on the UI thread, so nothing of the interface is released
// on a pool thread.
struct RecognitionTierWatch::Ui {
  std::mutex lock;
  bool disposed = false;
  QTimer* retry = nullptr;
  std::function<bool()> busy;
  std::function<bool()> forget;

  // Hands `action` to the UI thread; false after Dispose. The application object, not the watch,
  // carries it, so that a posted resumption is never dropped with the watch.
  bool Post(std::function<void()> action) {
    const std::lock_guard guard(lock);
    if (disposed) return false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(action), Qt::QueuedConnection);
    return true;
  }
  bool Disposed() {
    const std::lock_guard guard(lock);
    return disposed;
  }
};

namespace {

using Ui = RecognitionTierWatch::Ui;

bool OnUiThreadNow() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

// The answer of `question` (busy or forget) on the UI thread; `cautious` after Dispose or when
// the UI thread does not answer in time.
bool Ask(const std::shared_ptr<Ui>& ui, std::function<bool()> Ui::*question, bool cautious) {
  const auto answerNow = [ui, question, cautious] {
    if (ui->Disposed()) return cautious;
    try {
      return (ui.get()->*question)();
    } catch (const std::exception& failure) {
      AppLog::Note(QStringLiteral("уровень распознавания: вопрос к интерфейсу не удался — ") + AppLog::Loggable(failure));
      return cautious;
    }
  };
  if (OnUiThreadNow()) return answerNow();
  // Shared with the posted question, which may run after this wait gave up.
  struct Exchange {
    std::mutex lock;
    std::condition_variable done;
    std::optional<bool> answer;
  };
  const auto exchange = std::make_shared<Exchange>();
  const bool posted = ui->Post([exchange, answerNow] {
    const bool answer = answerNow();
    const std::lock_guard guard(exchange->lock);
    exchange->answer = answer;
    exchange->done.notify_all();
  });
  if (!posted) return cautious;
  std::unique_lock wait(exchange->lock);
  exchange->done.wait_for(wait, RecognitionTierWatch::UiAnswerLimit, [&exchange] { return exchange->answer.has_value(); });
  return exchange->answer.value_or(cautious);
}

// Resumes the awaiting coroutine on the UI thread; after Dispose it fails with a cancellation.
struct ToUiThread {
  std::shared_ptr<Ui> ui;
  bool posted = false;
  bool await_ready() const noexcept { return false; }
  // Once posted, the coroutine may resume (and this awaiter go) on the UI thread before Post
  // returns here, so nothing of the awaiter is touched after a post that succeeded.
  bool await_suspend(std::coroutine_handle<> waiting) {
    const std::shared_ptr<Ui> keep = ui;
    posted = true;
    if (keep->Post([waiting] { waiting.resume(); })) return true;
    posted = false;
    return false;
  }
  void await_resume() const {
    if (!posted || ui->Disposed()) throw OperationCanceledException();
  }
};

// The installation runs on the UI thread, where the installer's downloads live; the pass goes on
// on the pool.
QCoro::Task<bool> EnsureOnUiThread(std::shared_ptr<Ui> ui, RecognitionModelInstaller* installer, QString tier,
                                   CancellationToken cancel) {
  bool installed = false;
  std::exception_ptr failure;
  try {
    // Named before the co_await: GCC 12 destroys a temporary inside one twice.
    ToUiThread toUiThread{ui};
    co_await toUiThread;
    QCoro::Task<bool> ensure = installer->EnsureTierAsync(tier, cancel);
    installed = co_await std::move(ensure);
  } catch (...) {
    failure = std::current_exception();
  }
  co_await ResumeOnThreadPool();
  if (failure) std::rethrow_exception(failure);
  co_return installed;
}

bool CallsForRetry(Outcome outcome) {
  switch (outcome) {
    case Outcome::Switched:
    case Outcome::SkippedBusy:
    case Outcome::SkippedMeteredNetwork:
    case Outcome::TierChangedBeforeRemoval:
    case Outcome::Failed:
      return true;
    case Outcome::Unchanged:
    case Outcome::RemovedUnused:
      return false;
  }
  return false;
}

QString LogLine(const Result& result) {
  const QString head = QStringLiteral("уровень распознавания «") + result.Tier + QStringLiteral("»: ");
  switch (result.Outcome) {
    case Outcome::Unchanged:
      return head + QStringLiteral("менять нечего");
    case Outcome::Switched:
      return head + QStringLiteral("модель на месте, прежняя пока не удалена");
    case Outcome::RemovedUnused:
      return head + QStringLiteral("модель на месте, удалено: ") + result.Removed.join(QStringLiteral(", "));
    case Outcome::SkippedBusy:
      return head + QStringLiteral("отложено — программа занята");
    case Outcome::SkippedMeteredNetwork:
      return head + QStringLiteral("отложено — соединение лимитное, сами не качаем");
    case Outcome::TierChangedBeforeRemoval:
      return head + QStringLiteral("нужный уровень сменился, пока ставилась модель");
    case Outcome::Failed:
      return head + QStringLiteral("модель не поставилась") +
             (result.Failure ? QStringLiteral(" — ") + *result.Failure : QString());
  }
  return head;
}

}  // namespace

RecognitionTierWatch::RecognitionTierWatch(RecognitionModelInstaller& installer, Wiring wiring)
    : ui_(std::make_shared<Ui>()) {
  ui_->retry = &retry_;
  ui_->busy = std::move(wiring.Busy);
  ui_->forget = std::move(wiring.ForgetRecognizer);
  retry_.setSingleShot(true);
  retry_.setInterval(wiring.Retry);
  QObject::connect(&retry_, &QTimer::timeout, &retry_, [this] { Reconcile(); });

  RecognitionModelInstaller* shared = &installer;
  const std::shared_ptr<Ui> ui = ui_;
  RecognitionTierSwitch::Operations operations;
  // The installer's own answer, so that the switch and the installer never disagree.
  operations.WantedTier = [shared] { return shared->WantedTier().value_or(QStringLiteral("tuned")); };
  operations.InstalledTier = [shared] { return shared->InstalledTierName(); };
  operations.TierInstalled = [shared](const QString& tier) { return shared->IsTierInstalled(tier); };
  operations.Busy = [ui] { return Ask(ui, &Ui::busy, true); };
  operations.MayDownload = wiring.MayDownload ? std::move(wiring.MayDownload) : &ConnectionCost::AllowsAutomaticDownloads;
  operations.EnsureTier = [ui, shared](QString tier, CancellationToken cancel) {
    return EnsureOnUiThread(ui, shared, std::move(tier), std::move(cancel));
  };
  operations.ReleaseRecognizer = [ui] { return Ask(ui, &Ui::forget, false); };
  operations.RemoveTier = [shared](const QString& tier) { return shared->RemoveTier(tier); };
  operations.Report = [ui](const Result& result) {
    AppLog::Note(LogLine(result));
    if (!CallsForRetry(result.Outcome)) return;
    ui->Post([ui] {
      if (!ui->Disposed()) ui->retry->start();
    });
  };
  switch_ = std::make_shared<RecognitionTierSwitch>(std::move(operations));
}

RecognitionTierWatch::~RecognitionTierWatch() { Dispose(); }

void RecognitionTierWatch::Reconcile() {
  if (ui_->Disposed()) return;
  switch_->Reconcile();
}

void RecognitionTierWatch::Dispose() {
  std::function<bool()> busy;
  std::function<bool()> forget;
  {
    const std::lock_guard guard(ui_->lock);
    if (ui_->disposed) return;
    ui_->disposed = true;
    ui_->retry = nullptr;
    busy = std::move(ui_->busy);
    forget = std::move(ui_->forget);
  }
  retry_.stop();
}
