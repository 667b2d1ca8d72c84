#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <memory>

#include "History/HistoryWindow.h"
#include "Shell/ShellFeatures.h"
#include "Shell/ShellWindowsRelay.h"

// The history window as the shell opens it: one at a time, refreshed and brought forward when
// asked again, its events written to the log and a failed export told to the user. UI thread only.
class HistoryFeature : public QObject {
  Q_OBJECT
 public:
  // A meeting's summary asked for in a language; none: the request is only logged.
  using SummaryRequest = std::function<void(const QString& meetingId, const QString& language)>;
  // Tells the user something outside the window (the tray's notification); none: nothing is shown.
  using Notifier = std::function<void(const QString& title, const QString& text)>;

  explicit HistoryFeature(SummaryRequest summaryAsked = {}, Notifier notify = {});
  ~HistoryFeature() override;

  // Wraps the features' windows so that opening the history opens this window.
  static std::shared_ptr<HistoryFeature> WireInto(ShellFeatures& features, SummaryRequest summaryAsked = {},
                                                  Notifier notify = {});

  // Opens (or refreshes and brings forward) the window, at a meeting and its tab when given.
  void Open(const QString& meetingId = {}, const QString& tab = {});
  void Close();
  // The interface language changed: an open window, made in the old one, is made again in the new
  // one where it stood, at the meeting and tab it showed.
  void Relanguage();
  HistoryWindow* Window() const { return window_.data(); }
  // A meeting's summary was stored or failed: the window shows it again when it shows that meeting.
  void MeetingSummarized(const QString& meetingId);
  // A meeting's record was closed at its end: the open window lists it as it is stored now.
  void MeetingClosed();

  // The id of the meeting being recorded now; none: no meeting is ever recording.
  HistoryWindow::RecordingMeeting RecordingMeeting;
  // Every entry was removed for good: what the program still holds of the dictations is let go.
  std::function<void()> AllCleared;

  // Where the program's window saves exports.
  static HistoryWindow::SavePathChooser SaveDialog();

 private:
  SummaryRequest summaryAsked_;
  Notifier notify_;
  QPointer<HistoryWindow> window_;
};

class HistoryWindows : public ShellWindowsRelay {
 public:
  HistoryWindows(std::shared_ptr<ShellWindows> inner, std::shared_ptr<HistoryFeature> feature);
  void OpenHistory(const QString& meetingId, const QString& tab) override;
  void Relanguage() override;
  void CloseForExit() override;

 private:
  std::shared_ptr<HistoryFeature> feature_;
};
