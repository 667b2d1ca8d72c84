#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <memory>

#include "Foundation/Cancellation.h"
#include "Foundation/Network/PelkoHttp.h"
#include "Foundation/Strings.h"
#include "Shell/ShellWindowsRelay.h"
#include "Web/AccountProfileEditor.h"
#include "Web/GoogleAccountFlow.h"
#include "Web/InstallProof.h"

class FirstRun;
class LoginWindow;
class OnboardingWindow;
class ShellSettingsWindow;

// The shell's side of the account: the login window, the e-mail and Google entries kept from
// overlapping, the install proof of every e-mail entry, and the account remembered locally.
// Every entry raises the account generation, so an answer that arrives after a newer entry (or
// after the shell let go) is dropped. UI thread.
class ShellAccount : public QObject {
  Q_OBJECT
 public:
  using GoogleRun = std::function<QCoro::Task<GoogleAccountFlow::Result>(
      std::shared_ptr<PelkoHttp> http, QString purpose, QString locale, CancellationToken cancellation)>;

  struct Wiring {
    // The interface texts now chosen.
    std::function<Strings()> Texts;
    // A fresh sender for each operation; the program's own by default.
    std::function<std::shared_ptr<PelkoHttp>()> Http;
    // One Google sign-in over a sender; the browser flow by default.
    GoogleRun Google;
    // A proof signed by the install key; the program's key by default.
    std::function<InstallProof(const QString& purpose, const QString& nonce)> SignedProof;
    std::function<void(const QString& page)> OpenSitePage;
    // The account was entered: the tray menu and what follows the account.
    std::function<void()> AccountChanged;
    // Google was linked to the account already entered: only the tray menu follows.
    std::function<void()> RefreshMenu;
    // The first-run wizard open now; none by default.
    std::function<OnboardingWindow*()> Wizard;
  };

  explicit ShellAccount(Wiring wiring);
  ~ShellAccount() override;

  // Wraps the features' windows so that signing in opens the login window, and gives every
  // first-run wizard its entries.
  static std::shared_ptr<ShellAccount> WireInto(ShellFeatures& features, std::shared_ptr<FirstRun> firstRun, Wiring wiring);

  void OpenLogin();
  LoginWindow* Login() const;
  // One e-mail entry; an entry while another runs is answered "unavailable".
  QCoro::Task<void> SignIn(QString email, QString password, bool fromWizard);
  // The proof sent with an e-mail entry; the not-signed one when the install key cannot be had.
  InstallProof Proof(const QString& purpose) const;
  // One Google entry, "signIn" or "link"; fails with GoogleAccountFailure when refused.
  QCoro::Task<void> GoogleAccountAsync(QString purpose, CancellationToken cancellation, bool fromWizard);
  void WireGoogle(LoginWindow& window);
  void WireGoogle(OnboardingWindow& wizard);
  // The settings window's account page: its Google link, profile edits and sign-out; the
  // account's details are refreshed for it.
  void WireAccountSettings(ShellSettingsWindow& window);
  // Asks the server who is signed in and how, and tells an open settings window.
  QCoro::Task<void> RefreshAccountDetailsAsync();
  // The editor of the name ("name") or the password (any other field), owned by the settings window.
  void OpenProfileEditor(ShellSettingsWindow& settings, const QString& field);
  AccountProfileEditor* ProfileEditor() const;
  void CloseProfileEditor();
  // The settings window has forgotten the account already (and the shell stopped the board's
  // work); the session goes too.
  QCoro::Task<void> SignOutSessionAsync();
  static bool SignedIn();
  // Cancels a running Google entry and every request still waiting for its answer; later answers
  // are dropped.
  void Dispose();

 private:
  // Throws OperationCanceledException when the operation is no longer the current one.
  void CheckAccountOperation(int generation, const CancellationToken& cancellation) const;
  void ReportEntry(const QString& outcome, bool fromWizard);
  // One save of the profile editor, answered with the server's error word (empty when saved).
  QCoro::Task<QString> SaveProfile(QString field, QString email, int generation, AccountProfileEditor::Input input,
                                   CancellationToken cancellation);
  QString Locale() const;
  OnboardingWindow* Wizard() const;

  Wiring wiring_;
  int generation_ = 0;
  std::shared_ptr<CancellationSource> running_;
  // Ends the entry's and the refresh's requests with the program, so none is left on the wire.
  CancellationSource ending_;
  bool entryRunning_ = false;
  bool disposed_ = false;
  QPointer<LoginWindow> login_;
  QPointer<ShellSettingsWindow> settings_;
  QPointer<AccountProfileEditor> editor_;
};

// The shell's windows with signing in opened by the account wiring.
class AccountWindows : public ShellWindowsRelay {
 public:
  AccountWindows(std::shared_ptr<ShellWindows> inner, std::shared_ptr<ShellAccount> account);
  void OpenSignIn() override;
  void WireAccountSettings(ShellSettingsWindow& window) override;
  void CloseForExit() override;

 private:
  std::shared_ptr<ShellAccount> account_;
};
