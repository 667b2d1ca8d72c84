#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <memory>

#include "Foundation/Strings.h"

class QQuickItem;
class QQuickWindow;

// How far the meeting summary has come: the job's state in a sentence, the stages marked done,
// active or pending, the overall bar with its percentage and the active stage's bar; at the end
// the outcome. Exactly one button is offered at every moment: hide, open the summary in the
// history, or try again. UI thread only; the shell posts the job's reports to it.
class SummaryProgressWindow : public QObject {
  Q_OBJECT

 public:
  static constexpr int Width = 380;

  explicit SummaryProgressWindow(const Strings& strings, QObject* parent = nullptr);
  ~SummaryProgressWindow() override;

  // A named element ("Headline", "Message", "Stages", "Bars", "Bar", "Percent", "Elapsed",
  // "StageBar", "Buttons", "Action"); none for an unknown name.
  QQuickItem* Element(const QString& name) const;
  QQuickWindow& Window() { return *window_; }

  // The job's passes and optional steps, as the progress stages are asked for; shows it queued.
  void Expect(std::int32_t passes, bool classifies, bool ranks, bool enriches, bool reusesFacts);
  void Working(const QString& phase, std::int32_t chunksProcessed, std::int32_t chunksTotal, double chunkProgress);
  // `skipped`: the transcript parts the job had to leave out.
  void Completed(std::int32_t skipped);
  void Failed(const QString& reason);
  // The summary was written but could not be stored in the meeting's record (`reason`, the
  // failure's safe form); its text was put on the clipboard, or the clipboard did not take it.
  void NotStored(const QString& reason, bool onClipboard);

  // The message now shown, and the texts of the buttons now offered in order.
  QString Said() const;
  QStringList Offered() const;

  // "✓" for "done", "→" for "active", "·" for any other state.
  static QString Mark(const QString& state);
  // The overall share as a whole percentage, a half to the even neighbour; a share outside 0..1 is
  // brought to its nearest end.
  static QString Percent(double overall);

 Q_SIGNALS:
  void RetryAsked();
  void HideAsked();
  void HistoryAsked();

 private Q_SLOTS:
  void OnAction();

 private:
  enum class Action { Hide, History, Retry };
  void Show(const QString& text, Action action);
  void Ended(const QString& message);
  QString Text(const QString& key) const;

  Strings strings_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* root_ = nullptr;
  std::int32_t passes_ = 1;
  bool classifies_ = false;
  bool ranks_ = false;
  bool enriches_ = false;
  bool reusesFacts_ = false;
  Action action_ = Action::Hide;
};
