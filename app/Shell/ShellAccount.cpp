/*
 * Signs the user in by password or through Google, for both the login window and the first-run
 * wizard, and records the account in AccountStore. Both routes are coroutines that share running_,
 * entryRunning_ and generation_: the first two refuse a second attempt while one runs, and the
 * third marks late results as stale. WireInto ties the account to the wizard and puts a relay in
 * front of the shell's windows. Windows and the account itself may vanish during an await, which
 * is why they are held through QPointer.
 */
#include "Shell/ShellAccount.h"

#include <QtCore/QUuid>
#include <QtQuick/QQuickWindow>

#include <typeinfo>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/Network/SessionCookieStore.h"
#include "Foundation/Stores/AccountStore.h"
#include "Foundation/SystemFailureException.h"
#include "Onboarding/OnboardingWindow.h"
#include "Onboarding/UsageConsentStep.h"
#include "Shell/FirstRun.h"
#include "Web/AccountClient.h"
#include "Web/InstallProofs.h"
#include "Web/LoginWindow.h"
#include "Windows/VisibleQuestion.h"

namespace {

using namespace Qt::StringLiterals;

const QString kEntryUnavailable = u"login.error.unavailable"_s;

// Fills the hooks left empty, so the methods can call them unchecked. The default Wizard answers
// null, which callers take as no wizard being open.
ShellAccount::Wiring WithAccountDefaults(ShellAccount::Wiring wiring) {
  if (!wiring.Http) wiring.Http = [] { return std::make_shared<PelkoHttp>(); };
  if (!wiring.Google) {
    wiring.Google = [](std::shared_ptr<PelkoHttp> http, QString purpose, QString locale,
                       CancellationToken cancellation) -> QCoro::Task<GoogleAccountFlow::Result> {
      // The lambda captures nothing and takes its arguments by value, so the coroutine frame owns
      // all it needs across the await, the flow included.
      GoogleAccountFlow flow(std::move(http));
      co_return co_await flow.RunAsync(std::move(purpose), std::move(locale), std::move(cancellation));
    };
  }
  if (!wiring.SignedProof) wiring.SignedProof = [](const QString& purpose, const QString& nonce) {
    return InstallProofs::Make(purpose, nonce);
  };
  if (!wiring.OpenSitePage) wiring.OpenSitePage = [](const QString&) {};
  if (!wiring.AccountChanged) wiring.AccountChanged = [] {};
  if (!wiring.Wizard) wiring.Wizard = [] { return static_cast<OnboardingWindow*>(nullptr); };
  return wiring;
}

QString EntryFailureText(const std::exception& failure) {
  // std::exception is polymorphic, so typeid names the actual derived type; the spelling of that
  // name depends on the compiler.
  return QString::fromUtf8(typeid(failure).name()) + u": "_s + QString::fromUtf8(failure.what());
}

// The login window's Google entry: told "success" when it completes.
QCoro::Task<void> LoginGoogle(QPointer<ShellAccount> account, QPointer<LoginWindow> window, CancellationToken token) {
  if (!account) co_return;
  // A failure leaves through this await, so the window hears "success" only when the entry
  // completed.
  co_await account->GoogleAccountAsync(u"signIn"_s, std::move(token), false);
  if (window) window->Told(u"success"_s);
}

// The wizard's Google entry. A wizard rebuilt meanwhile is brought forward; the one open now stops
// showing that it waits, however the entry ended.
QCoro::Task<void> WizardGoogle(QPointer<ShellAccount> account, QPointer<OnboardingWindow> asked,
                               std::function<OnboardingWindow*()> wizard, CancellationToken token) {
  if (!account) co_return;
  // Held until the end so that the wizard is updated on success and failure alike, then rethrown
  // to the caller.
  std::exception_ptr failure;
  try {
    co_await account->GoogleAccountAsync(u"signIn"_s, std::move(token), true);
  } catch (...) {
    failure = std::current_exception();
  }
  if (OnboardingWindow* now = account ? wizard() : nullptr) {
    if (now != asked.data()) VisibleQuestion::BringForward(now->Window());
    if (now->Busy()) now->SetBusy(false);
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

ShellAccount::ShellAccount(Wiring wiring) : wiring_(WithAccountDefaults(std::move(wiring))) {}

// login_ is a QPointer, so a window already destroyed reads as null and the delete does nothing.
ShellAccount::~ShellAccount() {
  Dispose();
  delete login_.data();
}

std::shared_ptr<ShellAccount> ShellAccount::WireInto(ShellFeatures& features, std::shared_ptr<FirstRun> firstRun,
                                                     Wiring wiring) {
  // The account holds firstRun strongly through this hook, so firstRun must hold the account
  // weakly in WireWindow; two strong references would form a cycle that is never freed.
  wiring.Wizard = [firstRun] { return firstRun->Open(); };
  auto account = std::make_shared<ShellAccount>(std::move(wiring));
  firstRun->WireWindow = [weak = std::weak_ptr<ShellAccount>(account)](OnboardingWindow& wizard) {
    const std::shared_ptr<ShellAccount> held = weak.lock();
    if (!held) return;
    QObject::connect(&wizard, &OnboardingWindow::Entering, held.get(),
                     [target = held.get()](const QString& email, const QString& password) {
                       target->SignIn(email, password, true);
                     });
    held->WireGoogle(wizard);
  };
  features.Windows = std::make_shared<AccountWindows>(features.Windows, account);
  return account;
}

LoginWindow* ShellAccount::Login() const { return login_.data(); }

// Judged by the remembered email alone; no session is checked.
bool ShellAccount::SignedIn() { return !AccountStore().Read(u"email"_s).isEmpty(); }

OnboardingWindow* ShellAccount::Wizard() const { return wiring_.Wizard(); }

QString ShellAccount::Locale() const {
  const QString language = wiring_.Texts().get_Language();
  // A language outside the supported list becomes an empty string rather than being sent on.
  return CoreBridge::InterfaceLanguages().Languages.contains(language) ? language : QString();
}

void ShellAccount::Dispose() {
  // Set before Cancel, so that anything the cancellation runs already sees the account as
  // disposed.
  disposed_ = true;
  if (running_) running_->Cancel();
}

// Throws when an attempt must not take effect any more. For example, with generation_ at 3 an
// attempt takes 4; once generation_ has moved to 5, a check with 4 throws.
void ShellAccount::CheckAccountOperation(int generation, const CancellationToken& cancellation) const {
  if (cancellation.IsCancellationRequested() || disposed_ || generation != generation_) {
    throw OperationCanceledException();
  }
}

void ShellAccount::OpenLogin() {
  if (login_) {
    VisibleQuestion::BringForward(login_->Window());
    return;
  }
  auto* window = new LoginWindow(wiring_.Texts());
  login_ = window;
  connect(window, &LoginWindow::Entering, this,
          [this](const QString& email, const QString& password) { SignIn(email, password, false); });
  connect(window, &LoginWindow::SitePageAsked, this, [this](const QString& page) { wiring_.OpenSitePage(page); });
  // Hiding the window counts as closing it. login_ is cleared at once so the next OpenLogin makes
  // a new window, while deletion is deferred because this runs inside a signal of that window's
  // own QWindow.
  connect(&window->Window(), &QWindow::visibleChanged, window, [this, window](bool visible) {
    if (visible) return;
    if (login_ == window) login_.clear();
    window->deleteLater();
  });
  window->AskConsent = &UsageConsentStep::LoginForm;
  WireGoogle(*window);
  window->Window().show();
  VisibleQuestion::BringForward(window->Window());
}

InstallProof ShellAccount::Proof(const QString& purpose) const {
  // A new nonce for each proof, written as 32 hex digits without braces or dashes.
  const QString nonce = QUuid::createUuid().toString(QUuid::Id128);
  try {
    return wiring_.SignedProof(purpose, nonce);
  } catch (const SystemFailureException& failure) {
    AppLog::Note(u"ключ установки: "_s + QString::fromUtf8(failure.what()));
  } catch (const CoreRefusedException& refusal) {
    AppLog::Note(u"ключ установки: "_s + refusal.LogMessage());
  }
  // A failed signature does not stop the entry: the proof goes out marked as not signed, with the
  // same nonce.
  return InstallProof::NotSigned(nonce);
}

// Email and password are taken by value because the coroutine outlives the signal arguments it was
// called with.
QCoro::Task<void> ShellAccount::SignIn(QString email, QString password, bool fromWizard) {
  if (running_ || entryRunning_) {
    if (login_) login_->Told(u"unavailable"_s);
    if (OnboardingWindow* wizard = fromWizard ? Wizard() : nullptr) {
      wizard->TellAboutEntry(u"unavailable"_s, {}, kEntryUnavailable);
    }
    co_return;
  }
  // Set before the first suspension, so a second click during the await meets the refusal above.
  entryRunning_ = true;
  if (OnboardingWindow* wizard = fromWizard ? Wizard() : nullptr) wizard->SetBusy(true);
  const int generation = ++generation_;
  const QPointer<ShellAccount> self(this);
  std::shared_ptr<PelkoHttp> http;
  // Stays "unavailable" unless the server's answer arrives and passes the checks.
  QString outcome = u"unavailable"_s;
  try {
    http = wiring_.Http();
    AccountClient client(http, std::make_shared<AccountClient::DefaultEndpoints>());
    const InstallProof proof = Proof(u"signup"_s);
    const AccountClient::Entry entry = co_await client.EnterAsync(email, password, proof, {}, Locale());
    // Tested before CheckAccountOperation, which is a member and needs a living account.
    if (!self) throw OperationCanceledException();
    CheckAccountOperation(generation, {});
    outcome = entry.Outcome;
  } catch (const std::exception& failure) {
    AppLog::Note(u"вход: "_s + EntryFailureText(failure));
  }
  if (http) http->Dispose();
  if (!self) co_return;
  entryRunning_ = false;
  // A stale attempt only releases the wizard; it neither stores anything nor reports its outcome.
  if (disposed_ || generation != generation_) {
    if (OnboardingWindow* wizard = fromWizard ? Wizard() : nullptr) wizard->SetBusy(false);
    co_return;
  }
  if (outcome == u"success"_s) {
    // Moves the generation on, so anything still carrying an older number fails its check.
    ++generation_;
    // A failed write is only logged: the entry still counts as successful and AccountChanged still
    // runs.
    try {
      AccountStore().Remember(email, {});
    } catch (const std::exception& failure) {
      AppLog::Note(u"вход: почту не записали — "_s + QString::fromUtf8(failure.what()));
    }
    wiring_.AccountChanged();
  }
  AppLog::Note(u"вход: "_s + outcome);
  // Queued, so the windows react from the event loop instead of inside this coroutine; with this
  // as the context, the call is dropped if the account is destroyed first.
  QMetaObject::invokeMethod(this, [this, outcome] { ReportEntry(outcome); }, Qt::QueuedConnection);
}

void ShellAccount::ReportEntry(const QString& outcome) {
  if (login_) login_->Told(outcome);
  OnboardingWindow* wizard = Wizard();
  if (wizard != nullptr) wizard->TellAboutEntry(outcome, {}, kEntryUnavailable);
}

QCoro::Task<void> ShellAccount::GoogleAccountAsync(QString purpose, CancellationToken cancellation, bool fromWizard) {
  const QString stored = AccountStore().Read(u"email"_s);
  // Linking needs a remembered email: "link" with none stored is refused, while "signIn" goes on.
  if (running_ || entryRunning_ || disposed_ || (purpose == u"link"_s && stored.isEmpty())) {
    throw GoogleAccountFailure(u"google.error.unavailable"_s);
  }
  const auto source = std::make_shared<CancellationSource>(cancellation);
  // Publishing the source here lets Dispose cancel the attempt and makes other attempts refuse
  // until it is cleared.
  running_ = source;
  const int generation = ++generation_;
  const QPointer<ShellAccount> self(this);
  SessionCookieStore& cookies = SessionCookieStore::get_Shared();
  const std::shared_ptr<CookieContainer> container = cookies.get_Cookies();
  bool completed = false;
  // A sign-in given up before it completed leaves no half-made session behind.
  CancellationToken::Registration reset = source->Token().Register([&completed, &cookies, container] {
    if (!completed) cookies.Clear(container);
  });
  const std::shared_ptr<PelkoHttp> http = wiring_.Http();
  std::exception_ptr failure;
  try {
    const GoogleRun google = wiring_.Google;
    const GoogleAccountFlow::Result result = co_await google(http, purpose, Locale(), source->Token());
    if (!self) throw OperationCanceledException();
    CheckAccountOperation(generation, source->Token());
    if (purpose == u"link"_s) {
      // The stored email is read again because it may have changed during the await. With A stored
      // at the start, linking passes only if the store still says A and Google also answered A.
      if (AccountStore().Read(u"email"_s) != stored || result.User.Email != stored) {
        throw GoogleAccountFailure(u"google.error.unavailable"_s);
      }
    } else {
      CheckAccountOperation(generation, source->Token());
      AccountStore().Remember(result.User.Email, result.User.Name);
    }
    // Set before AccountChanged, so an exception from that callback or a late cancellation no
    // longer clears the finished session.
    completed = true;
    wiring_.AccountChanged();
    if (OnboardingWindow* wizard = fromWizard ? Wizard() : nullptr) {
      wizard->TellAboutEntry(u"success"_s, {}, kEntryUnavailable);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // The callback refers to completed, a local of this coroutine, so it is released before the
  // frame can go away.
  reset = {};
  http->Dispose();
  // Clears only this attempt's own source, and touches the member only if the account still
  // exists.
  if (self && running_ == source) running_.reset();
  if (!failure) co_return;
  // Covers failures that came without a cancellation, where the registered callback never ran.
  if (!completed) cookies.Clear(container);
  std::rethrow_exception(failure);
}

void ShellAccount::WireGoogle(LoginWindow& window) {
  window.GoogleSignIn = [self = QPointer(this), target = QPointer(&window)](CancellationToken token) {
    return LoginGoogle(self, target, std::move(token));
  };
}

void ShellAccount::WireGoogle(OnboardingWindow& wizard) {
  // The wizard lookup is copied in because the wizard open when the entry ends may not be the one
  // that started it.
  wizard.GoogleSignIn = [self = QPointer(this), target = QPointer(&wizard),
                         current = wiring_.Wizard](CancellationToken token) {
    return WizardGoogle(self, target, current, std::move(token));
  };
  wizard.GoogleFailed = [self = QPointer(this)](const QString& key) {
    if (OnboardingWindow* now = self ? self->Wizard() : nullptr) now->TellAboutEntry(u"unavailable"_s, {}, key);
  };
}

AccountWindows::AccountWindows(std::shared_ptr<ShellWindows> inner, std::shared_ptr<ShellAccount> account)
    : ShellWindowsRelay(std::move(inner)), account_(std::move(account)) {}

// The settings window's SignInAsked reaches the login window through here once WireInto has
// installed this relay.
void AccountWindows::OpenSignIn() { account_->OpenLogin(); }
