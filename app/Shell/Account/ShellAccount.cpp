/*
 * Signs the user in by e-mail or Google, keeps the remembered account in step with the server, and
 * opens the login and profile windows. SignIn and GoogleAccountAsync shut each other out through
 * `entryRunning_` and `running_`, and both raise `generation_`. Code that resumes after a network
 * wait first tests that this object still lives, then compares its own generation with the current
 * one before it writes to AccountStore or tells a window. WireInto joins the account to the
 * first-run wizard and wraps the shell's windows, so that AccountWindows passes sign-in, settings
 * wiring and exit on to it. Dispose marks the object finished and cancels the requests still
 * waiting.
 */
#include "Shell/Account/ShellAccount.h"

#include <QtCore/QUuid>
#include <QtQuick/QQuickWindow>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/Network/SessionCookieStore.h"
#include "Foundation/Stores/AccountStore.h"
#include "Foundation/SystemFailureException.h"
#include "Onboarding/OnboardingWindow.h"
#include "Onboarding/UsageConsentStep.h"
#include "Settings/ShellSettingsWindow.h"
#include "Shell/FirstRun/FirstRun.h"
#include "Speech/FailureTypeName.h"
#include "Web/AccountClient.h"
#include "Web/InstallProofs.h"
#include "Web/LoginWindow.h"
#include "Windows/VisibleQuestion.h"
#include "Foundation/Unawaited.h"

namespace {

using namespace Qt::StringLiterals;

const QString kEntryUnavailable = u"login.error.unavailable"_s;

// Fills the hooks the caller left unset, so the rest of the class calls them without testing.
// `Texts` gets no default and has to be supplied: calling an empty std::function throws.
ShellAccount::Wiring WithAccountDefaults(ShellAccount::Wiring wiring) {
  if (!wiring.Http) wiring.Http = [] { return std::make_shared<PelkoHttp>(); };
  if (!wiring.Google) {
    wiring.Google = [](std::shared_ptr<PelkoHttp> http, QString purpose, QString locale,
                       CancellationToken cancellation) -> QCoro::Task<GoogleAccountFlow::Result> {
      // The flow lives in this coroutine's frame, so the task is awaited here; returning it
      // directly would destroy the flow while the sign-in still runs.
      GoogleAccountFlow flow(std::move(http));
      co_return co_await flow.RunAsync(std::move(purpose), std::move(locale), std::move(cancellation));
    };
  }
  if (!wiring.SignedProof) wiring.SignedProof = [](const QString& purpose, const QString& nonce) {
    return InstallProofs::Make(purpose, nonce);
  };
  if (!wiring.OpenSitePage) wiring.OpenSitePage = [](const QString&) {};
  if (!wiring.AccountChanged) wiring.AccountChanged = [] {};
  if (!wiring.RefreshMenu) wiring.RefreshMenu = [] {};
  if (!wiring.Wizard) wiring.Wizard = [] { return static_cast<OnboardingWindow*>(nullptr); };
  return wiring;
}

QString EntryFailureText(const std::exception& failure) {
  return FailureTypeName(failure) + u": "_s + QString::fromUtf8(failure.what());
}

// The client shares the sender; callers keep their own pointer to it so that they can dispose it
// once the answer is in.
AccountClient AccountClientOver(std::shared_ptr<PelkoHttp> http) {
  return AccountClient(std::move(http), std::make_shared<AccountClient::DefaultEndpoints>());
}

// The login window's Google entry: told "success" when it completes.
QCoro::Task<void> LoginGoogle(QPointer<ShellAccount> account, QPointer<LoginWindow> window, CancellationToken token) {
  if (!account) co_return;
  // A refused or failed entry leaves by exception, so "success" is told only after a completed
  // one. The window may have been closed during the wait, hence the second test.
  co_await account->GoogleAccountAsync(u"signIn"_s, std::move(token), false);
  if (window) window->Told(u"success"_s);
}

// The settings window's Google button: connects Google to the account signed in.
QCoro::Task<void> LinkGoogle(QPointer<ShellAccount> account, CancellationToken token) {
  if (!account) co_return;
  co_await account->GoogleAccountAsync(u"link"_s, std::move(token), false);
}

// The wizard's Google entry. A wizard rebuilt meanwhile is brought forward; the one open now stops
// showing that it waits, however the entry ended.
QCoro::Task<void> WizardGoogle(QPointer<ShellAccount> account, QPointer<OnboardingWindow> asked,
                               std::function<OnboardingWindow*()> wizard, CancellationToken token) {
  if (!account) co_return;
  // The failure is held back so that the wizard is tidied on both paths, and is thrown on at the
  // end for the caller to see.
  std::exception_ptr failure;
  try {
    co_await account->GoogleAccountAsync(u"signIn"_s, std::move(token), true);
  } catch (...) {
    failure = std::current_exception();
  }
  // The wizard is asked for anew after the wait. If the one that asked has been destroyed, `asked`
  // is null, so whichever wizard is open now counts as a different one and is brought forward.
  if (OnboardingWindow* now = account ? wizard() : nullptr) {
    if (now != asked.data()) VisibleQuestion::BringForward(now->Window());
    if (now->Busy()) now->SetBusy(false);
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

ShellAccount::ShellAccount(Wiring wiring) : wiring_(WithAccountDefaults(std::move(wiring))) {}

// Requests are cancelled before the windows go. Both pointers clear themselves when their window
// is deleted elsewhere, and deleting null does nothing.
ShellAccount::~ShellAccount() {
  Dispose();
  delete login_.data();
  delete editor_.data();
}

std::shared_ptr<ShellAccount> ShellAccount::WireInto(ShellFeatures& features, std::shared_ptr<FirstRun> firstRun,
                                                     Wiring wiring) {
  // Replaces whatever wizard hook the caller passed, and keeps `firstRun` alive as long as the
  // account's wiring.
  wiring.Wizard = [firstRun] { return firstRun->Open(); };
  auto account = std::make_shared<ShellAccount>(std::move(wiring));
  // The pointer back to the account is weak because the account already holds `firstRun` through
  // its wizard hook; a strong one would close a ring and neither would ever be freed.
  firstRun->WireWindow = [weak = std::weak_ptr<ShellAccount>(account)](OnboardingWindow& wizard) {
    const std::shared_ptr<ShellAccount> held = weak.lock();
    if (!held) return;
    // The account is the connection's context object, so the connection ends with it and the raw
    // `target` is not used after it is gone.
    QObject::connect(&wizard, &OnboardingWindow::Entering, held.get(),
                     [target = held.get()](const QString& email, const QString& password) {
                       Unawaited::Run(target->SignIn(email, password, true));
                     });
    held->WireGoogle(wizard);
  };
  // The wrapper takes the place of the windows it wraps and shares ownership of the account, which
  // therefore lives at least as long as the wrapper.
  features.Windows = std::make_shared<AccountWindows>(features.Windows, account);
  return account;
}

LoginWindow* ShellAccount::Login() const { return login_.data(); }

// Answered from the local store alone: a remembered e-mail means signed in, and no server is
// asked.
bool ShellAccount::SignedIn() { return !AccountStore().Read(u"email"_s).isEmpty(); }

OnboardingWindow* ShellAccount::Wizard() const { return wiring_.Wizard(); }

QString ShellAccount::Locale() const {
  const QString language = wiring_.Texts().get_Language();
  // A language the core does not list gives an empty locale instead of a code passed on unchecked.
  return CoreBridge::InterfaceLanguages().Languages.contains(language) ? language : QString();
}

void ShellAccount::Dispose() {
  // Set before the cancellations, so code that resumes because of them already finds the object
  // disposed. Calling this again is harmless: exit does it, and the destructor repeats it.
  disposed_ = true;
  if (running_) running_->Cancel();
  ending_.Cancel();
}

void ShellAccount::CheckAccountOperation(int generation, const CancellationToken& cancellation) const {
  // A worked case: an entry starts and raises the generation from 3 to 4, then a sign-out makes it
  // 5. The entry's answer still carries 4, differs from 5, and is dropped by this exception.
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
          [this](const QString& email, const QString& password) { Unawaited::Run(SignIn(email, password, false)); });
  connect(window, &LoginWindow::SitePageAsked, this, [this](const QString& page) { wiring_.OpenSitePage(page); });
  // Hiding the window counts as closing it. The pointer is cleared at once, so the next OpenLogin
  // makes a new window, while deletion waits for the event loop because this runs inside a signal
  // of the window's own.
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
  // A fresh nonce for each proof, written as 32 hexadecimal digits without braces or dashes. The
  // unsigned proof below carries the same one.
  const QString nonce = QUuid::createUuid().toString(QUuid::Id128);
  // Only these two failures fall back to an unsigned proof, so an entry can go on without the
  // install key. Any other exception passes to SignIn, which ends as "unavailable".
  try {
    return wiring_.SignedProof(purpose, nonce);
  } catch (const SystemFailureException& failure) {
    AppLog::Note(u"ключ установки: "_s + QString::fromUtf8(failure.what()));
  } catch (const CoreRefusedException& refusal) {
    AppLog::Note(u"ключ установки: "_s + refusal.LogMessage());
  }
  return InstallProof::NotSigned(nonce);
}

QCoro::Task<void> ShellAccount::SignIn(QString email, QString password, bool fromWizard) {
  // Only one entry runs at a time, of either kind. The refusal goes to the window that asked and
  // leaves the running entry's generation untouched.
  if (running_ || entryRunning_) {
    if (login_ && !fromWizard) login_->Told(u"unavailable"_s);
    if (OnboardingWindow* wizard = fromWizard ? Wizard() : nullptr) {
      wizard->TellAboutEntry(u"unavailable"_s, {}, kEntryUnavailable);
    }
    co_return;
  }
  entryRunning_ = true;
  if (OnboardingWindow* wizard = fromWizard ? Wizard() : nullptr) wizard->SetBusy(true);
  const int generation = ++generation_;
  const QPointer<ShellAccount> self(this);
  std::shared_ptr<PelkoHttp> http;
  // The outcome until an answer is accepted: an exception anywhere in the block below leaves it as
  // it is.
  QString outcome = u"unavailable"_s;
  try {
    http = wiring_.Http();
    AccountClient client = AccountClientOver(http);
    const InstallProof proof = Proof(u"signup"_s);
    const AccountClient::Entry entry = co_await client.EnterAsync(email, password, proof, ending_.Token(), Locale());
    // Thrown rather than returned, so that the sender is still disposed below; the test after that
    // returns before a member is touched.
    if (!self) throw OperationCanceledException();
    CheckAccountOperation(generation, {});
    outcome = entry.Outcome;
  } catch (const std::exception& failure) {
    AppLog::Note(u"вход: "_s + EntryFailureText(failure));
  }
  if (http) http->Dispose();
  if (!self) co_return;
  entryRunning_ = false;
  // The entry was overtaken, for instance by a sign-out. The wizard stops waiting, but the outcome
  // is neither stored nor reported.
  if (disposed_ || generation != generation_) {
    if (OnboardingWindow* wizard = fromWizard ? Wizard() : nullptr) wizard->SetBusy(false);
    co_return;
  }
  if (outcome == u"success"_s) {
    // Raised a second time on success, so that a details refresh begun while the entry was running
    // cannot write the former account over the new one.
    ++generation_;
    try {
      // The name is not known yet; the refresh started by ReportEntry fills it in. A failed write
      // is only logged, and the entry still counts as a success.
      AccountStore().Remember(email, {});
    } catch (const std::exception& failure) {
      AppLog::Note(u"вход: почту не записали — "_s + QString::fromUtf8(failure.what()));
    }
    wiring_.AccountChanged();
  }
  AppLog::Note(u"вход: "_s + outcome);
  // Queued, so the windows are told from the event loop once this coroutine has finished. Qt drops
  // the call if the object is destroyed first.
  QMetaObject::invokeMethod(this, [this, outcome, fromWizard] { ReportEntry(outcome, fromWizard); }, Qt::QueuedConnection);
}

// Only the window the entry came from hears its outcome: a failure in one is no error of the other.
void ShellAccount::ReportEntry(const QString& outcome, bool fromWizard) {
  if (login_ && !fromWizard) login_->Told(outcome);
  OnboardingWindow* wizard = fromWizard ? Wizard() : nullptr;
  if (wizard != nullptr) wizard->TellAboutEntry(outcome, {}, kEntryUnavailable);
  if (outcome != u"success"_s) return;
  // Started after SignIn raised the generation, so the refresh carries the new number and its
  // answer is accepted.
  Unawaited::Run(RefreshAccountDetailsAsync());
  // The account page shows who is signed in now.
  if (settings_ && settings_->CurrentSection() == u"account"_s) settings_->Show(u"account"_s);
}

QCoro::Task<void> ShellAccount::GoogleAccountAsync(QString purpose, CancellationToken cancellation, bool fromWizard) {
  const QString stored = AccountStore().Read(u"email"_s);
  // Linking needs an account already entered. Unlike SignIn, a refusal here is an exception, which
  // the awaiting button or window handles.
  if (running_ || entryRunning_ || disposed_ || (purpose == u"link"_s && stored.isEmpty())) {
    throw GoogleAccountFailure(u"google.error.unavailable"_s);
  }
  const auto source = std::make_shared<CancellationSource>(cancellation);
  // Kept as a member so that Dispose and a sign-out can cancel the flow; while it is set, other
  // entries are refused.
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
    // A copy in this frame: the default is a coroutine lambda, and its closure must outlive the
    // wait even if this object does not.
    const GoogleRun google = wiring_.Google;
    const GoogleAccountFlow::Result result = co_await google(http, purpose, Locale(), source->Token());
    if (!self) throw OperationCanceledException();
    CheckAccountOperation(generation, source->Token());
    if (purpose == u"link"_s) {
      // The address must be the one stored at the start, both in the store now and in the answer,
      // so that a link never switches accounts.
      if (AccountStore().Read(u"email"_s) != stored || result.User.Email != stored) {
        throw GoogleAccountFailure(u"google.error.unavailable"_s);
      }
    } else {
      CheckAccountOperation(generation, source->Token());
      AccountStore().Remember(result.User.Email, result.User.Name);
    }
    // Set only after the checks and the store write. A later exception from a window or a hook
    // still reaches the caller, but the cookies stay.
    completed = true;
    if (settings_) settings_->AccountDetailsChanged(result.Password, true);
    if (purpose == u"link"_s) {
      wiring_.RefreshMenu();
    } else {
      wiring_.AccountChanged();
    }
    if (OnboardingWindow* wizard = fromWizard ? Wizard() : nullptr) {
      wizard->TellAboutEntry(u"success"_s, {}, kEntryUnavailable);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // The callback refers to the local `completed`, so its registration is dropped before this frame
  // ends.
  reset = {};
  http->Dispose();
  if (self && running_ == source) running_.reset();
  if (!failure) co_return;
  if (!completed) cookies.Clear(container);
  std::rethrow_exception(failure);
}

void ShellAccount::WireGoogle(LoginWindow& window) {
  window.GoogleSignIn = [self = QPointer(this), target = QPointer(&window)](CancellationToken token) {
    return LoginGoogle(self, target, std::move(token));
  };
}

void ShellAccount::WireGoogle(OnboardingWindow& wizard) {
  wizard.GoogleSignIn = [self = QPointer(this), target = QPointer(&wizard),
                         current = wiring_.Wizard](CancellationToken token) {
    return WizardGoogle(self, target, current, std::move(token));
  };
  wizard.GoogleFailed = [self = QPointer(this)](const QString& key) {
    // The failure is shown on the wizard open now, which need not be the one this hook was set on.
    if (OnboardingWindow* now = self ? self->Wizard() : nullptr) now->TellAboutEntry(u"unavailable"_s, {}, key);
  };
}

void ShellAccount::WireAccountSettings(ShellSettingsWindow& window) {
  settings_ = &window;
  window.RunGoogleAccount = [self = QPointer(this)](CancellationToken token) {
    return LinkGoogle(self, std::move(token));
  };
  connect(&window, &ShellSettingsWindow::ProfileEditAsked, this,
          [this, target = &window](const QString& field) { OpenProfileEditor(*target, field); });
  connect(&window, &ShellSettingsWindow::SignedOut, this, [this] { Unawaited::Run(SignOutSessionAsync()); });
  connect(&window, &ShellSettingsWindow::Closed, this, [this] { CloseProfileEditor(); });
  Unawaited::Run(RefreshAccountDetailsAsync());
}

QCoro::Task<void> ShellAccount::RefreshAccountDetailsAsync() {
  const QString email = AccountStore().Read(u"email"_s);
  if (email.isEmpty()) co_return;
  // Read, not raised: a refresh makes nothing else stale but is itself dropped after a newer entry
  // or a sign-out.
  const int generation = generation_;
  const QPointer<ShellAccount> self(this);
  const std::shared_ptr<PelkoHttp> http = wiring_.Http();
  // Taken before the first wait, so that the second request does not reach for a member of an
  // object that may be gone.
  const CancellationToken ending = ending_.Token();
  try {
    AccountClient client = AccountClientOver(http);
    const std::optional<AccountClient::Identity> user = co_await client.SessionAsync(ending);
    const std::optional<AccountClient::Providers> methods = co_await client.GoogleProvidersAsync(ending);
    if (self && !disposed_ && generation == generation_ && AccountStore().Read(u"email"_s) == email) {
      if (user) AccountStore().Remember(user->Email, user->Name);
      // Stays empty when the sign-in methods could not be learnt: the page is then told "password
      // not known" and "Google not linked", not "no password".
      std::optional<bool> password;
      if (methods) password = methods->Password;
      if (settings_) settings_->AccountDetailsChanged(password, methods && methods->Google);
    }
  } catch (const std::exception& failure) {
    AppLog::Note(u"аккаунт: профиль — "_s + FailureTypeName(failure));
  }
  http->Dispose();
}

AccountProfileEditor* ShellAccount::ProfileEditor() const { return editor_.data(); }

void ShellAccount::CloseProfileEditor() {
  if (editor_) editor_->Close();
}

void ShellAccount::OpenProfileEditor(ShellSettingsWindow& settings, const QString& field) {
  AccountStore store;
  const QString email = store.Read(u"email"_s);
  if (email.isEmpty()) return;
  if (editor_) {
    VisibleQuestion::BringForward(editor_->Window());
    return;
  }
  auto* editor = new AccountProfileEditor(wiring_.Texts(), field, store.Read(u"name"_s));
  editor_ = editor;
  // The editor is this object's own: it never saves after the account wiring is gone.
  editor->SaveChanges = [this, field, email, generation = generation_](AccountProfileEditor::Input input,
                                                                      CancellationToken token) {
    return SaveProfile(field, email, generation, std::move(input), std::move(token));
  };
  connect(editor, &AccountProfileEditor::SitePageAsked, this, [this](const QString& page) { wiring_.OpenSitePage(page); });
  connect(editor, &AccountProfileEditor::Saved, this, [this] {
    if (settings_) settings_->Show(u"account"_s);
  });
  connect(&editor->Window(), &QWindow::visibleChanged, editor, [this, editor](bool visible) {
    if (visible) return;
    if (editor_ == editor) editor_.clear();
    editor->deleteLater();
  });
  // Set before the window is shown, so that it opens as a dialog of the settings window. This sets
  // stacking, not ownership; a null parent leaves it a window of its own.
  editor->Window().setTransientParent(settings.NativeWindow());
  editor->Window().show();
  VisibleQuestion::BringForward(editor->Window());
}

QCoro::Task<QString> ShellAccount::SaveProfile(QString field, QString email, int generation,
                                               AccountProfileEditor::Input input, CancellationToken cancellation) {
  const QPointer<ShellAccount> self(this);
  // The answer belongs to the account the editor was opened for, and to nothing newer.
  const auto stillCurrent = [self, email, generation] {
    return self && !self->disposed_ && self->generation_ == generation && AccountStore().Read(u"email"_s) == email;
  };
  const std::shared_ptr<PelkoHttp> http = wiring_.Http();
  std::exception_ptr failure;
  QString error;
  try {
    AccountClient client = AccountClientOver(http);
    AccountClient::EditResult result;
    if (field == u"name"_s) result = co_await client.UpdateNameAsync(input.Name, cancellation);
    else result = co_await client.ChangePasswordAsync(input.Current, input.Password, input.Confirmation, cancellation);
    if (cancellation.IsCancellationRequested() || !stillCurrent()) {
      error = u"sessionExpired"_s;
    } else if (!result.Succeeded()) {
      error = result.Error;
    } else if (result.User) {
      AccountStore().Remember(result.User->Email, result.User->Name);
    } else {
      // The server accepted the edit without saying who the user is now, so the session is asked.
      // After a name edit typed as " New Name ", a session without a name stores "New Name", and
      // one without an address keeps the old address.
      const std::optional<AccountClient::Identity> session = co_await client.SessionAsync(cancellation);
      // Checked again because the session request was another wait, during which the account may
      // have changed.
      if (stillCurrent()) {
        QString name = input.Name.trimmed();
        QString address = email;
        if (session && !session->Name.isEmpty()) name = session->Name;
        if (session && !session->Email.isEmpty()) address = session->Email;
        AccountStore().Remember(address, name);
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  http->Dispose();
  if (failure) std::rethrow_exception(failure);
  co_return error;
}

QCoro::Task<void> ShellAccount::SignOutSessionAsync() {
  try {
    // Raised before the cancellation, so that a resumed Google entry is already out of date. A
    // running e-mail entry is not cancelled here; the new generation alone makes its answer stale.
    ++generation_;
    if (running_) running_->Cancel();
    CloseProfileEditor();
    if (settings_) settings_->ResetAccountDetails();
    SessionCookieStore::get_Shared().Clear();
    wiring_.AccountChanged();
  } catch (const std::exception& failure) {
    AppLog::Note(u"выход: сессия — "_s + FailureTypeName(failure));
  }
  // Nothing is awaited above; this statement is what makes the function a coroutine and gives the
  // caller its finished task.
  co_return;
}

AccountWindows::AccountWindows(std::shared_ptr<ShellWindows> inner, std::shared_ptr<ShellAccount> account)
    : ShellWindowsRelay(std::move(inner)), account_(std::move(account)) {}

void AccountWindows::OpenSignIn() { account_->OpenLogin(); }

void AccountWindows::WireAccountSettings(ShellSettingsWindow& window) {
  ShellWindowsRelay::WireAccountSettings(window);
  account_->WireAccountSettings(window);
}

void AccountWindows::CloseForExit() {
  // The editor closes while the account is still active, then its requests are cancelled, and only
  // then do the wrapped windows close.
  account_->CloseProfileEditor();
  account_->Dispose();
  ShellWindowsRelay::CloseForExit();
}
