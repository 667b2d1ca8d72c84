#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtCore/QUrl>

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include "Foundation/Strings.h"
#include "Reports/BugReportWindow.h"
#include "Reports/DictationReportWindow.h"
#include "Reports/FeedbackWindow.h"
#include "Reports/ReportsSession.h"
#include "Reports/ReportsWindow.h"
#include "Shell/Account/ShellAccount.h"
#include "Shell/ShellFeatures.h"
#include "Shell/ShellServicesRelay.h"
#include "Shell/ShellWindowsRelay.h"
#include "Web/BugReportSender.h"

// The shell's side of the reports: the report traffic's HTTP sender, the bug report sender, the
// board's one reports session with its launch refresh and 300 s timer, the reports window, the
// answers to consent and account changes, and the log lines of recovered services and model
// checksums. UI thread, except the consent event.
class ReportsWiring : public QObject {
  Q_OBJECT
 public:
  static constexpr int HuntTimerMs = 300'000;

  struct Hooks {
    std::function<Strings()> CurrentStrings;
    std::function<void()> SignIn;
    // The settings window at a section, with the named block of it shown and glowing.
    std::function<void(const QString& section, const QString& block)> RevealSetting;
    std::function<void(const QUrl&)> OpenLink;
    // The smart keyboard's draft of a keyboard report, answered on its own thread; none without
    // a smart keyboard.
    std::function<std::optional<std::shared_future<QString>>()> KeyboardDraft;
    // A dictation that is not idle, a meeting being recorded or subtitles running.
    std::function<bool()> CaptureBusy;
    // A message on the HUD for the given time.
    std::function<void(const QString& text, int milliseconds)> Flash;
    // The dictations kept for a report, shared with the dictation's feedback; none: a keeper of
    // the reports' own.
    std::shared_ptr<LastDictationKeeper> Keeper;
    // Draws the tray menu again; posted after each change of the board's session.
    std::function<void()> RefreshMenu;
    // Whether the smart keyboard is offered on this system; none: it is not.
    std::function<bool()> KeyboardOffered;
    // The smart keyboard forgets the repair it remembers for a report.
    std::function<void()> ForgetKeyboardFix;
  };

  explicit ReportsWiring(Hooks hooks);
  ~ReportsWiring() override;

  // Wraps the features' windows and services with the reports board.
  static void WireInto(ShellFeatures& features, Hooks hooks);
  // The bug form's sign-in: an account e-mail is remembered and the session cookies hold one for
  // the API address. The board and the menu take the e-mail alone (the account's own test).
  static bool BugFormSignedIn();
  static bool Consent();
  // The screenshot pickers' open-file dialog.
  static ScreenshotPicker::FileChooser ScreenshotFiles();
  // Each dictation begins a kept one at warm-up; while it is a plain dictation (`plainDictation`)
  // and reports are allowed, the audio fed to its recogniser is kept with it.
  static void KeepDictations(DictationSession& session, std::shared_ptr<LastDictationKeeper> keeper,
                             std::function<bool()> plainDictation);

  void Start();
  void OpenMyReports(std::optional<std::int64_t> report);
  // The bug report window, with a reports session of its own.
  void OpenBugReportWindow();
  // The feature request window, asked for from the tray menu or not; refused on the HUD while
  // capture runs.
  void OpenFeatureRequest(bool fromMenu);
  // The dictation report window over the kept dictations; refused on the HUD while capture runs.
  void OpenDictationReport(bool fromMenu);
  // A report action: from the tray menu, to the board instead of the form when the hunt wants it.
  void OpenReportAction(bool featureRequest, bool fromMenu);
  bool RouteHuntMenuToReports();
  static bool ShowsHuntGroup(const std::optional<CoreBridge::HuntMenuState>& state);
  // After sign-in, sign-out and a Google entry.
  void HuntAccountChanged();
  LastDictationKeeper& Keeper() { return *keeper_; }
  // The keyboard report window with the smart keyboard's draft of its last repair; an open one is
  // offered the draft. Without consent it opens empty, and only when asked from the tray menu.
  QCoro::Task<void> OpenKeyboardReportAsync(bool fromMenu);
  // The remembered repair is forgotten, and a draft still being built is not shown.
  void ForgetKeyboardReport();
  void Relanguage();
  std::optional<CoreBridge::HuntMenuState> MenuState();
  // Any thread: a withdrawal stops the board's work at once, the rest runs on the UI thread.
  void ConsentChanged(bool consent);
  // Stops the board's running work, when it has any.
  void CancelBoardWork();
  // The log's line for a service that works again after trouble.
  static void LogRecovery(const QString& service, double seconds);
  void Dispose();

  // The reports session's sending function, and the report forms' one.
  QCoro::Task<BugReportSender::Result> SendBugReport(QString json, QList<Screenshot> screenshots,
                                                     CancellationToken cancellation);
  QCoro::Task<BugReportSender::Result> SendReport(QString json, std::optional<BugReportSender::Attachment> audio,
                                                  CancellationToken cancellation);

  // A board screenshot, through a sender of its own; empty bytes when it could not be had.
  QCoro::Task<QByteArray> FetchHuntImage(QString address, CancellationToken cancellation);

  ReportsSession& Session();
  ReportsWindow* Window() const { return window_.get(); }
  BugReportWindow* BugWindow() const { return bugWindow_.get(); }
  FeedbackWindow* FeatureWindow() const { return featureWindow_.get(); }
  FeedbackWindow* KeyboardWindow() const { return keyboardWindow_.get(); }
  DictationReportWindow* DictationWindow() const { return dictationWindow_.get(); }

 private:
  // With reports allowed while a dictation, a meeting recording or subtitles run: the HUD says so
  // for 4 s and no report window opens.
  bool RefusedWhileBusy(bool consent);
  BugReportSender& Sender();
  FeedbackWindow* MakeFeedbackWindow(FeedbackWindow::Kind kind, bool consent, QString text,
                                     std::unique_ptr<FeedbackWindow, void (*)(FeedbackWindow*)>& slot);
  PelkoHttp& HuntSender();
  bool KeyboardOffered() const { return hooks_.KeyboardOffered && hooks_.KeyboardOffered(); }
  void ShowKeyboardReport(bool consent, const QString& draft);
  std::unique_ptr<ReportsSession> CreateReportsSession(std::function<bool()> signedIn = &ShellAccount::SignedIn);

  Hooks hooks_;
  std::shared_ptr<PelkoHttp> huntSender_;
  std::shared_ptr<PelkoHttp> imageSender_;
  std::unique_ptr<BugReportSender> sender_;
  std::unique_ptr<ReportsSession> session_;
  std::unique_ptr<ReportsWindow, void (*)(ReportsWindow*)> window_{nullptr, nullptr};
  std::unique_ptr<BugReportWindow, void (*)(BugReportWindow*)> bugWindow_{nullptr, nullptr};
  std::unique_ptr<FeedbackWindow, void (*)(FeedbackWindow*)> featureWindow_{nullptr, nullptr};
  std::unique_ptr<FeedbackWindow, void (*)(FeedbackWindow*)> keyboardWindow_{nullptr, nullptr};
  std::unique_ptr<DictationReportWindow, void (*)(DictationReportWindow*)> dictationWindow_{nullptr, nullptr};
  std::shared_ptr<LastDictationKeeper> keeper_;
  QTimer timer_;
  QMetaObject::Connection consentChanged_;
  QMetaObject::Connection recovered_;
  QMetaObject::Connection checksums_;
  std::uint64_t keyboardGeneration_ = 0;  // raised each time the remembered repair is forgotten
  bool disposed_ = false;
};

class ReportsWindows : public ShellWindowsRelay {
 public:
  ReportsWindows(std::shared_ptr<ShellWindows> inner, std::shared_ptr<ReportsWiring> reports);
  void OpenMyReports(std::optional<std::int64_t> report) override { reports_->OpenMyReports(report); }
  void NewBugReport() override { reports_->OpenBugReportWindow(); }
  void SuggestFeature(bool fromMenu) override { reports_->OpenReportAction(true, fromMenu); }
  void ReportLastDictation(bool fromMenu) override { reports_->OpenReportAction(false, fromMenu); }
  void OpenKeyboardReport(bool fromMenu) override;
  void Relanguage() override;

 private:
  std::shared_ptr<ReportsWiring> reports_;
};

class ReportsServices : public ShellServicesRelay {
 public:
  ReportsServices(std::shared_ptr<ShellServices> inner, std::shared_ptr<ReportsWiring> reports);
  void StartReports() override;
  void CancelBoardWork() override;
  void HuntAccountChanged() override;
  std::optional<CoreBridge::HuntMenuState> HuntState() const override { return reports_->MenuState(); }
  void DisposeReports() override;

 private:
  std::shared_ptr<ReportsWiring> reports_;
};
