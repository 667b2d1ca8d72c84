/*
 * Runs the report windows, the board's session and the HTTP senders behind them, and attaches them
 * to the shell by wrapping its windows and services. WireInto gives both wrappers one shared
 * ReportsWiring: menu actions come in through ReportsWindows, and start, account changes and
 * shutdown through ReportsServices. Session and senders are built on first use, and each window
 * pointer is emptied when its window closes. Consent is read afresh at each decision, and its
 * withdrawal also clears the kept dictations. Once Dispose has set disposed_, the methods that
 * open windows do nothing.
 */
#include "Shell/Reports/ReportsWiring.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QSysInfo>
#include <QtCore/QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <QtWidgets/QFileDialog>

#include <QCoro/QCoroFuture>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge.h"
#include "Foundation/Network/SessionCookieStore.h"
#include "Foundation/Stores/AccountStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Shell/Reports/ReportComponents.h"
#include "Speech/DictationReportAudio.h"
#include "Speech/ModelDownload.h"
#include "Translation/ServiceHealth.h"
#include "Web/HuntClient.h"
#include "Web/HuntImageFetch.h"
#include "Web/HuntStateStore.h"
#include "Windows/MachineFacts.h"
#include "Foundation/Unawaited.h"

ReportsWiring::ReportsWiring(Hooks hooks)
    : hooks_(std::move(hooks)), keeper_(hooks_.Keeper ? hooks_.Keeper : std::make_shared<LastDictationKeeper>()) {
  // Calling a std::function without a target throws, so the windows are handed one that can be
  // called.
  if (!hooks_.RevealSetting) hooks_.RevealSetting = [](const QString&, const QString&) {};
  timer_.setInterval(HuntTimerMs);
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (!disposed_) Unawaited::Run(Session().RefreshAsync(QStringLiteral("tick")));
  });
  // Direct, so that a withdrawal raised on another thread cancels the board's work before the
  // signal returns; ConsentChanged itself moves the rest to this object's thread.
  consentChanged_ = connect(&ReportConsentStore::Events(), &ReportConsentEvents::Changed, this,
                            [this](bool consent) { ConsentChanged(consent); }, Qt::DirectConnection);
  // Both are raised on the thread that did the work; the log takes lines from any thread.
  recovered_ = connect(&ServiceHealth::Instance(), &ServiceHealth::Recovered, this, &ReportsWiring::LogRecovery,
                       Qt::DirectConnection);
  checksums_ = connect(&ModelDownload::Diagnostics(), &ChecksumDiagnostics::ChecksumDiagnostic, this,
                       [](const QString& text) { AppLog::Note(text); }, Qt::DirectConnection);
}

void ReportsWiring::LogRecovery(const QString& service, double seconds) {
  AppLog::Note(QStringLiteral("служба ") + service + QStringLiteral(" ожила через ") +
               QString::number(seconds, 'f', 1) + QStringLiteral(" с"));
}

ReportsWiring::~ReportsWiring() { Dispose(); }

void ReportsWiring::WireInto(ShellFeatures& features, Hooks hooks) {
  if (!hooks.SignIn) {
    // These are the windows as they stand before the wrapping below. They are held weakly, so the
    // hook does not prolong their life and does nothing once they are gone.
    hooks.SignIn = [windows = std::weak_ptr<ShellWindows>(features.Windows)] {
      if (const auto open = windows.lock()) open->OpenSignIn();
    };
  }
  if (!hooks.CaptureBusy) {
    hooks.CaptureBusy = [dictation = std::weak_ptr<ShellDictation>(features.Dictation),
                         meetings = std::weak_ptr<ShellMeetings>(features.Meetings),
                         subtitles = std::weak_ptr<ShellSubtitles>(features.Subtitles)] {
      const auto speaking = dictation.lock();
      const auto meeting = meetings.lock();
      const auto shown = subtitles.lock();
      // A feature that is absent or already destroyed counts as not capturing.
      return (speaking && speaking->State() != DictationSession::State::Idle) || (meeting && meeting->Running()) ||
             (shown && shown->Exists());
    };
  }
  // Both wrappers share this one object, so it lives until the last of them lets go.
  auto reports = std::make_shared<ReportsWiring>(std::move(hooks));
  features.Windows = std::make_shared<ReportsWindows>(features.Windows, reports);
  features.Services = std::make_shared<ReportsServices>(features.Services, reports);
}

bool ReportsWiring::Consent() { return ReportConsentStore().Load(); }

void ReportsWiring::KeepDictations(DictationSession& session, std::shared_ptr<LastDictationKeeper> keeper,
                                   std::function<bool()> plainDictation) {
  // The session is also the connection's context, so the handler, which holds a reference to it,
  // is disconnected when the session is destroyed.
  QObject::connect(&session, &DictationSession::Changed, &session,
                   [&session, keeper = std::move(keeper), plain = std::move(plainDictation)](DictationSession::State state) {
                     if (state != DictationSession::State::WarmingUp) return;
                     keeper->Begin();
                     // The run takes its tap when it starts recording, on the worker that feeds it.
                     session.FedTap = nullptr;
                     // Both are asked again at each warm-up, so a change of either takes effect
                     // with the next dictation. When one says no, the tap stays cleared and this
                     // dictation's samples do not reach the keeper.
                     if (plain() && Consent()) {
                       session.FedTap = [keeper](const std::vector<float>& samples) { keeper->Hear(samples); };
                     }
                   });
}

bool ReportsWiring::SignedIn() {
  try {
    // A remembered e-mail is not enough: the cookie jar must also hold a cookie that would be sent
    // to the API address. A std::exception from any of these reads counts as signed out.
    if (AccountStore().Read(QStringLiteral("email")).isEmpty()) return false;
    const QUrl api = CoreBridge::NetworkEndpoint(QStringLiteral("bugReport")).At(QStringLiteral("https"));
    return !SessionCookieStore::get_Shared().get_Cookies()->cookiesForUrl(api).isEmpty();
  } catch (const std::exception&) {
    return false;
  }
}

PelkoHttp& ReportsWiring::HuntSender() {
  // The board's client and the bug report sender share this object. It is given the Consent
  // function and not its present answer, so a later change can be seen through it.
  if (!huntSender_) huntSender_ = std::make_shared<PelkoHttp>(std::make_shared<PelkoHttp::AsksTheCore>(nullptr, &Consent));
  return *huntSender_;
}

std::unique_ptr<ReportsSession> ReportsWiring::CreateReportsSession() {
  // Called for its effect: it fills huntSender_, which is passed on below.
  HuntSender();
  return std::make_unique<ReportsSession>(
      std::make_shared<HuntClient>(huntSender_, &Consent), std::make_shared<HuntStateStore>(), &Consent, &SignedIn,
      [] { return QDateTime::currentSecsSinceEpoch(); },
      [] { return std::pair(MachineFacts::AppVersion(), QSysInfo::prettyProductName()); },
      [this](QString json, QList<Screenshot> screenshots, CancellationToken cancellation) {
        return SendBugReport(std::move(json), std::move(screenshots), std::move(cancellation));
      });
}

ReportsSession& ReportsWiring::Session() {
  if (!session_) {
    session_ = CreateReportsSession();
    // The menu's hunt figures follow the board.
    connect(session_.get(), &ReportsSession::Changed, this, [this] {
      // Posted, so the menu is drawn after the session's own code has returned. disposed_ is
      // tested inside the posted call because Dispose may run between the two.
      QMetaObject::invokeMethod(this, [this] {
        if (!disposed_ && hooks_.RefreshMenu) hooks_.RefreshMenu();
      }, Qt::QueuedConnection);
    });
  }
  return *session_;
}

BugReportSender& ReportsWiring::Sender() {
  if (!sender_) {
    HuntSender();
    sender_ = std::make_unique<BugReportSender>(huntSender_, &Consent);
  }
  return *sender_;
}

// The parameters are taken by value because a coroutine keeps them in its frame while suspended,
// when references to the caller's objects could dangle.
QCoro::Task<BugReportSender::Result> ReportsWiring::SendBugReport(QString json, QList<Screenshot> screenshots,
                                                                  CancellationToken cancellation) {
  co_return co_await Sender().SendAsync(std::move(json), std::nullopt, std::move(screenshots), cancellation);
}

QCoro::Task<BugReportSender::Result> ReportsWiring::SendReport(QString json,
                                                               std::optional<BugReportSender::Attachment> audio,
                                                               CancellationToken cancellation) {
  co_return co_await Sender().SendAsync(std::move(json), std::move(audio), cancellation);
}

ScreenshotPicker::FileChooser ReportsWiring::ScreenshotFiles() {
  return [](QString title, QStringList filters) -> QCoro::Task<QStringList> {
    // Qt's dialog separates filters with ";;", and a cancelled dialog gives an empty list.
    co_return QFileDialog::getOpenFileNames(nullptr, title, QString(), filters.join(QStringLiteral(";;")));
  };
}

QCoro::Task<QByteArray> ReportsWiring::FetchHuntImage(QString address, CancellationToken cancellation) {
  // The address is checked before a sender is made or a request goes out; a refused one gives the
  // same empty bytes as a failed fetch.
  if (disposed_ || !HuntImageFetch::Allowed(QUrl(address))) co_return QByteArray();
  if (!imageSender_) imageSender_ = std::make_shared<PelkoHttp>(std::make_shared<PelkoHttp::AsksTheCore>(nullptr, &Consent));
  // Cancelled with the caller's view and with the board's work.
  const std::shared_ptr<PelkoHttp> sender = imageSender_;
  // linked must be declared before the registration. Locals are destroyed in reverse order, so the
  // registration, whose callback refers to linked, goes first.
  CancellationSource linked(cancellation);
  const CancellationToken::Registration withBoard = Session().WorkToken().Register([&linked] { linked.Cancel(); });
  const std::optional<QByteArray> bytes = co_await HuntImageFetch::FetchAsync(*sender, QUrl(address), linked.Token());
  co_return bytes.value_or(QByteArray());
}

void ReportsWiring::Start() {
  if (disposed_) return;
  DictationReportAudio::CleanPreviousLaunch();
  // The first refresh goes out at once, since the timer's first tick comes only after a full
  // interval.
  Unawaited::Run(Session().RefreshAsync(QStringLiteral("launch")));
  timer_.start();
}

void ReportsWiring::OpenMyReports(std::optional<std::int64_t> report) {
  if (disposed_) return;
  // One board window at a time: a second call reuses the open one, and a report number given with
  // it is passed on.
  if (window_) {
    // The open window comes forward where the user left it.
    window_->BringForward();
    if (report) window_->OpenLater(*report);
    return;
  }
  ReportsWindow::Hooks hooks;
  hooks.SignIn = hooks_.SignIn;
  hooks.GoToConsentSetting = hooks_.RevealSetting;
  hooks.NewReport = [this] { OpenBugReportWindow(); };
  hooks.OpenLink = hooks_.OpenLink;
  hooks.ChooseFiles = ScreenshotFiles();
  hooks.FetchImage = [this](QString address, CancellationToken cancellation) {
    return FetchHuntImage(std::move(address), std::move(cancellation));
  };
  // The window is deleted later: it may be closing from one of its own handlers.
  window_ = {new ReportsWindow(hooks_.CurrentStrings(), Session(), std::move(hooks), report),
             [](ReportsWindow* window) { window->deleteLater(); }};
  connect(window_.get(), &ReportsWindow::Closed, this, [this, closing = QPointer<ReportsWindow>(window_.get())] {
    // The comparison lets a late Closed from an earlier window leave a newer one in place.
    if (window_.get() == closing) window_.reset();
  });
  window_->Show();
}

void ReportsWiring::OpenBugReportWindow() {
  if (disposed_) return;
  if (bugWindow_) {
    // Consent or sign-in may have changed since the window opened, so both are read again before
    // it comes forward.
    bugWindow_->Form().UpdateAccess(Consent(), SignedIn(), false);
    bugWindow_->BringForward();
    return;
  }
  BugReportWindow::Actions actions;
  actions.SignIn = hooks_.SignIn;
  actions.GoToSetting = hooks_.RevealSetting;
  actions.OpenReports = [this](std::optional<std::int64_t> report) { OpenMyReports(report); };
  actions.ChooseFiles = ScreenshotFiles();
  // The window owns this session. It is separate from session_, so CancelBoardWork does not reach
  // it, though both send through huntSender_.
  bugWindow_ = {new BugReportWindow(hooks_.CurrentStrings(), CreateReportsSession(), Consent(), SignedIn(),
                                    std::move(actions)),
                [](BugReportWindow* window) { window->deleteLater(); }};
  connect(bugWindow_.get(), &BugReportWindow::Closed, this, [this, closing = QPointer<BugReportWindow>(bugWindow_.get())] {
    if (bugWindow_.get() == closing) bugWindow_.reset();
  });
  bugWindow_->Show();
}

// slot must be a member of this object, as featureWindow_ and keyboardWindow_ are: the Closed
// handler keeps a reference to it long after this call has returned. Passing a local would leave
// that reference dangling.
FeedbackWindow* ReportsWiring::MakeFeedbackWindow(FeedbackWindow::Kind kind, bool consent, QString text,
                                                  std::unique_ptr<FeedbackWindow, void (*)(FeedbackWindow*)>& slot) {
  slot = {new FeedbackWindow(hooks_.CurrentStrings(), std::move(kind),
                             [this](QString json, std::optional<BugReportSender::Attachment> audio,
                                    CancellationToken cancellation) {
                               return SendReport(std::move(json), std::move(audio), std::move(cancellation));
                             },
                             consent,
                             hooks_.RevealSetting,
                             std::move(text),
                             [] { return std::pair(MachineFacts::FourPartVersion(), QSysInfo::prettyProductName()); }),
          [](FeedbackWindow* window) { window->deleteLater(); }};
  connect(slot.get(), &FeedbackWindow::Closed, this, [&slot, closing = QPointer<FeedbackWindow>(slot.get())] {
    if (slot.get() == closing) slot.reset();
  });
  slot->Show();
  return slot.get();
}

bool ReportsWiring::ShowsHuntGroup(const std::optional<CoreBridge::HuntMenuState>& state) {
  // A missing state counts as a running hunt; only a state that says "closed" hides the group.
  return !state || state->Promo != QStringLiteral("closed");
}

bool ReportsWiring::RouteHuntMenuToReports() {
  // Without consent the answer is true, so callers that want a form in that case must test Consent
  // themselves first.
  if (!Consent()) return true;
  if (SignedIn()) return false;
  return ShowsHuntGroup(MenuState());
}

void ReportsWiring::OpenReportAction(bool featureRequest, bool fromMenu) {
  if (disposed_) return;
  // Signed out, with consent and a hunt that is not "closed", a menu action leads to the board.
  // Signed in, or with the hunt closed, it leads to the form, as it does without consent.
  if (fromMenu && Consent() && RouteHuntMenuToReports()) {
    OpenMyReports(std::nullopt);
    return;
  }
  if (featureRequest) {
    OpenFeatureRequest(fromMenu);
  } else {
    OpenDictationReport(fromMenu);
  }
}

bool ReportsWiring::RefusedWhileBusy(bool consent) {
  // Only a user who has given consent is refused; without it the capture state is not even asked.
  // The refusal stands when there is no Flash hook to announce it.
  if (!consent || !hooks_.CaptureBusy || !hooks_.CaptureBusy()) return false;
  if (hooks_.Flash) hooks_.Flash(hooks_.CurrentStrings().get_Item(QStringLiteral("bugReport.busy")), 4000);
  return true;
}

void ReportsWiring::OpenDictationReport(bool fromMenu) {
  if (disposed_) return;
  const bool consent = Consent();
  // Tested before the open window is looked at, so that one does not come forward during capture
  // either.
  if (RefusedWhileBusy(consent)) return;
  // Without consent the window opens only when asked for from the tray menu.
  if (!consent && !fromMenu) return;
  if (dictationWindow_) {
    dictationWindow_->BringForward();
    return;
  }
  // The snapshot function holds its own share of the keeper and not this object, so it takes the
  // dictations as they are when the window asks.
  dictationWindow_ = {new DictationReportWindow(
                          hooks_.CurrentStrings(), [keeper = keeper_] { return keeper->Snapshot(); },
                          [this](QString json, std::optional<BugReportSender::Attachment> audio,
                                 CancellationToken cancellation) {
                            return SendReport(std::move(json), std::move(audio), std::move(cancellation));
                          },
                          consent,
                          hooks_.RevealSetting),
                      [](DictationReportWindow* window) { window->deleteLater(); }};
  // A function and not a finished list: the installed models are read when the form calls it.
  dictationWindow_->Form().Components = [] { return ReportComponents::Json(ReportComponents::OfThisInstall()); };
  connect(&dictationWindow_->Form(), &DictationReportForm::Sent, this, [this](const QUuid& id) { keeper_->Remove(id); });
  connect(dictationWindow_.get(), &DictationReportWindow::Closed, this,
          [this, closing = QPointer<DictationReportWindow>(dictationWindow_.get())] {
            if (dictationWindow_.get() == closing) dictationWindow_.reset();
          });
  dictationWindow_->Show();
}

void ReportsWiring::HuntAccountChanged() {
  if (disposed_) return;
  const bool consent = Consent();
  // Only this call passes true, marking a change of account; reopening the window and a change of
  // consent pass false.
  if (bugWindow_) bugWindow_->Form().UpdateAccess(consent, SignedIn(), true);
  if (session_) {
    session_->AccountChanged();
  } else {
    // No session is built just to hear of the change: the stored personal state is cleared
    // directly.
    HuntStateStore().ClearPersonal();
  }
}

void ReportsWiring::OpenFeatureRequest(bool fromMenu) {
  if (disposed_) return;
  const bool consent = Consent();
  if (RefusedWhileBusy(consent)) return;
  if (!consent && !fromMenu) return;
  if (featureWindow_) {
    featureWindow_->BringForward();
    return;
  }
  MakeFeedbackWindow(FeedbackWindow::Kind::FeatureRequest(), consent, QString(), featureWindow_);
}

QCoro::Task<void> ReportsWiring::OpenKeyboardReportAsync(bool fromMenu) {
  if (disposed_ || !KeyboardOffered()) co_return;
  if (!Consent()) {
    if (fromMenu) ShowKeyboardReport(false, QString());
    co_return;
  }
  // No temporaries of a conditional expression live in this coroutine's frame: GCC 12 destroys them
  // twice.
  std::optional<std::shared_future<QString>> asked;
  if (hooks_.KeyboardDraft) asked = hooks_.KeyboardDraft();
  if (!asked) co_return;
  // The coroutine may outlive this object while it waits, and the QPointer then turns null.
  QPointer<ReportsWiring> self(this);
  // Taken before the wait. If it is 4 here and ForgetKeyboardReport raises it to 5 meanwhile, the
  // numbers differ below and the draft is dropped.
  const std::uint64_t generation = keyboardGeneration_;
  // The smart keyboard answers on its own thread; the UI thread does not wait for it.
  const std::function<QString()> wait = [answer = *asked] { return answer.get(); };
  const QString draft = co_await QtConcurrent::run(wait);
  // self has to be tested first, because disposed_ is a member of the object that may be gone.
  if (!self || disposed_ || draft.isEmpty()) co_return;
  // The consent, the smart keyboard or the remembered repair may have gone meanwhile.
  if (!Consent() || !KeyboardOffered() || generation != keyboardGeneration_) co_return;
  ShowKeyboardReport(true, draft);
}

void ReportsWiring::ShowKeyboardReport(bool consent, const QString& draft) {
  if (keyboardWindow_) {
    // Without consent the draft is empty, so an open window keeps its text and only comes forward.
    if (consent) keyboardWindow_->Offer(draft);
    keyboardWindow_->BringForward();
    return;
  }
  MakeFeedbackWindow(FeedbackWindow::Kind::KeyboardReport(), consent, draft, keyboardWindow_);
}

void ReportsWiring::ForgetKeyboardReport() {
  // Raised whether or not the hook is set, so a draft still awaited is dropped in either case.
  ++keyboardGeneration_;
  if (hooks_.ForgetKeyboardFix) hooks_.ForgetKeyboardFix();
}

void ReportsWiring::Relanguage() {
  if (window_) window_->Relanguage(hooks_.CurrentStrings());
  if (bugWindow_) bugWindow_->Relanguage(hooks_.CurrentStrings());
}

std::optional<CoreBridge::HuntMenuState> ReportsWiring::MenuState() {
  // Without a session the state comes from the store, so drawing the menu does not build one.
  if (session_) return session_->MenuState();
  return HuntStateStore().MenuState(SignedIn(), Consent());
}

void ReportsWiring::ConsentChanged(bool consent) {
  // Done on the calling thread, ahead of anything queued, so a withdrawal does not wait for the UI
  // thread's event loop.
  if (!consent) CancelBoardWork();
  QMetaObject::invokeMethod(this, [this, consent] {
    if (disposed_) return;
    // The stored consent is read again because a queued call may run late: a queued true followed
    // by a withdrawal must end as false.
    const bool given = consent && Consent();
    if (!given) {
      keeper_->Clear();
      ForgetKeyboardReport();
    }
    if (dictationWindow_) dictationWindow_->Form().SetConsent(given);
    if (bugWindow_) bugWindow_->Form().UpdateAccess(given, SignedIn(), false);
    for (FeedbackWindow* form : {featureWindow_.get(), keyboardWindow_.get()}) {
      if (form) form->SetConsent(given);
    }
    // Told last, after the kept dictations are cleared and the open forms updated.
    if (session_) session_->ConsentChanged(given);
  }, QThread::currentThread() == thread() ? Qt::DirectConnection : Qt::QueuedConnection);
}

// Runs once, whether DisposeReports or the destructor gets here first.
void ReportsWiring::Dispose() {
  if (disposed_) return;
  // Set before the windows close, so that nothing their closing sets off can open a new one.
  disposed_ = true;
  disconnect(consentChanged_);
  disconnect(recovered_);
  disconnect(checksums_);
  timer_.stop();
  if (bugWindow_) bugWindow_->Close();
  // The Closed handler may have emptied the pointer already, and resetting an empty one does
  // nothing. The window object itself is deleted later by the event loop.
  bugWindow_.reset();
  if (featureWindow_) featureWindow_->Close();
  featureWindow_.reset();
  if (dictationWindow_) dictationWindow_->Close();
  dictationWindow_.reset();
  keeper_->Clear();
  if (keyboardWindow_) keyboardWindow_->SetConsent(false);
  if (keyboardWindow_) keyboardWindow_->Close();
  keyboardWindow_.reset();
  if (window_) window_->Close();
  window_.reset();
  if (imageSender_) imageSender_->Dispose();
  // The session goes before huntSender_, through which its client sends.
  if (session_) session_->Dispose();
  if (huntSender_) huntSender_->Dispose();
}

ReportsWindows::ReportsWindows(std::shared_ptr<ShellWindows> inner, std::shared_ptr<ReportsWiring> reports)
    : ShellWindowsRelay(std::move(inner)), reports_(std::move(reports)) {}

// From the tray menu, the report goes to the board while the hunt wants the user there.
void ReportsWindows::OpenKeyboardReport(bool fromMenu) {
  // Consent is tested separately because RouteHuntMenuToReports also answers true without it, and
  // the keyboard form is wanted then.
  if (fromMenu && ReportsWiring::Consent() && reports_->RouteHuntMenuToReports()) {
    reports_->OpenMyReports(std::nullopt);
    return;
  }
  Unawaited::Run(reports_->OpenKeyboardReportAsync(fromMenu));
}

void ReportsWindows::Relanguage() {
  Inner().Relanguage();
  reports_->Relanguage();
}

ReportsServices::ReportsServices(std::shared_ptr<ShellServices> inner, std::shared_ptr<ReportsWiring> reports)
    : ShellServicesRelay(std::move(inner)), reports_(std::move(reports)) {}

void ReportsServices::StartReports() {
  ShellServicesRelay::StartReports();
  reports_->Start();
}

void ReportsWiring::CancelBoardWork() {
  // No session means no board work, so none is created only to be cancelled.
  if (session_) session_->CancelWork();
}

void ReportsServices::CancelBoardWork() {
  ShellServicesRelay::CancelBoardWork();
  reports_->CancelBoardWork();
}

void ReportsServices::HuntAccountChanged() {
  ShellServicesRelay::HuntAccountChanged();
  reports_->HuntAccountChanged();
}

void ReportsServices::DisposeReports() {
  // The reverse of StartReports: the reports stop first, while the services they were wrapped
  // around have yet to be told.
  reports_->Dispose();
  ShellServicesRelay::DisposeReports();
}
