// The account section: who is signed in, the newsletter subscription and the buttons that ask the
// shell to sign in, register, connect Google, change the password or name, sign out or run the
// first-run setup again. The section signs in nobody itself.
#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/AccountAndNetwork.h"
#include "Foundation/Network/PelkoHttp.h"
#include "Settings/SettingsBlocks.h"
#include "Settings/SettingsWindow.h"
#include "Web/GoogleAccountButton.h"
#include "Foundation/Unawaited.h"

namespace {

// Without a value this only reads the current choice, and with one it stores that choice. Both
// paths end in the same result type, so LoadNewsletter and SaveNewsletter can go through one
// function.
QCoro::Task<AccountClient::NewsletterResult> ServiceNewsletter(std::optional<bool> wanted) {
  const auto http = std::make_shared<PelkoHttp>();
  AccountClient client(http, std::make_shared<AccountClient::DefaultEndpoints>());
  AccountClient::NewsletterResult result;
  if (wanted) result = co_await client.SetNewsletterAsync(*wanted, CancellationToken());
  else result = co_await client.NewsletterResponseAsync(QStringLiteral("emailPreferencesGet"), std::nullopt, CancellationToken());
  // Disposed only once the answer has been copied into result, because the client was handed this
  // object and the request is still under way while the coroutine waits.
  http->Dispose();
  co_return result;
}

}  // namespace

// Drawn again only when the card would change: a redraw ends what its controls are doing (a
// newsletter save waiting for its answer, a Google link the user is completing in the browser).
void SettingsWindow::AccountDetailsChanged(std::optional<bool> hasPassword, bool googleLinked) {
  // Both details are stored before the comparison, since AccountCardShape reads them, and also
  // while another section is open, so that the next build of the account section uses them.
  hasPassword_ = hasPassword;
  googleLinked_ = googleLinked;
  if (current_ == QStringLiteral("account") && AccountCardShape() != accountCardShown_) Show(current_);
}

// Flattens what the card depends on into one string, so that two states can be compared at once.
// The last line is 1 or 0 for the Google link. The newsletter choice is left out on purpose of the
// comparison: a change of it updates the drawn box and needs no new card.
QString SettingsWindow::AccountCardShape() const {
  const QString email = account_.Read(QStringLiteral("email"));
  const CoreBridge::AccountTabTexts copy = CoreBridge::AccountTabCopy(!email.isEmpty(), hasPassword_);
  return QStringList{email, account_.Read(QStringLiteral("name")), copy.Buttons.join(QLatin1Char(',')),
                     QString::number(googleLinked_)}
      .join(QLatin1Char('\n'));
}

// An empty hasPassword_ means not known, which is different from false. Nothing is redrawn here.
void SettingsWindow::ResetAccountDetails() {
  hasPassword_.reset();
  googleLinked_ = false;
}

void SettingsWindow::AccountBlocks() {
  Add(SettingsBlocks::Heading(Text("settings.tab.account")));
  const QString email = account_.Read(QStringLiteral("email"));
  const CoreBridge::AccountTabTexts copy = CoreBridge::AccountTabCopy(!email.isEmpty(), hasPassword_);
  Add(AccountCard(email, copy));
  // Taken with each build, because AccountDetailsChanged compares the next shape with the one on
  // screen.
  accountCardShown_ = AccountCardShape();
  // The setup button gets a card of its own below the account card, which is why AccountCard
  // passes over that name.
  if (copy.Buttons.contains(QStringLiteral("runSetup"))) {
    Add(SettingsBlocks::Card({ActionButton("account.reopenOnboarding", [this] { Q_EMIT ReopenOnboardingAsked(); })}));
  }
}

QVariantMap SettingsWindow::AccountCard(const QString& email, const CoreBridge::AccountTabTexts& copy) {
  using namespace SettingsBlocks;
  QVariantList items;
  if (!email.isEmpty()) {
    items.append(Row(Text("account.name"),
                     Group({Shown(account_.Read(QStringLiteral("name"))),
                            ActionButton("account.editName", [this] { Q_EMIT ProfileEditAsked(QStringLiteral("name")); })})));
    items.append(Row(Text("account.email"), Shown(email)));
    items.append(NewsletterRow());
  } else {
    items.append(Shown(strings_.get_Item(copy.HeadlineKey)));
    if (!copy.HintKey.isEmpty()) items.append(Hint(strings_.get_Item(copy.HintKey)));
  }
  QVariantList left;
  for (const QString& name : copy.Buttons) {
    // These two have places of their own: sign out goes to the right side below, and the setup
    // button to the separate card in AccountBlocks.
    if (name == QStringLiteral("signOut") || name == QStringLiteral("runSetup")) continue;
    if (const std::optional<QVariantMap> button = AccountButton(name)) left.append(*button);
  }
  QVariantList right;
  if (copy.Buttons.contains(QStringLiteral("signOut"))) right.append(SignOutButton());
  items.append(Split(left, right));
  return Card(items, QStringLiteral("account"));
}

// The names come from AccountTabCopy. A name without a case here gives nullopt and AccountCard
// leaves it out, so a new button needs a branch in this method to appear.
std::optional<QVariantMap> SettingsWindow::AccountButton(const QString& name) {
  if (name == QStringLiteral("signIn")) return SignInButton();
  if (name == QStringLiteral("register")) return LinkButton("account.register", QStringLiteral("signUp"));
  if (name == QStringLiteral("changePassword")) {
    return ActionButton("account.changePassword", [this] { Q_EMIT ProfileEditAsked(QStringLiteral("password")); });
  }
  if (name == QStringLiteral("google")) return GoogleButton();
  return std::nullopt;
}

// Act hands the action the value its control reports. A plain button has no use for one, so it is
// dropped here and callers pass a function without parameters.
QVariantMap SettingsWindow::ActionButton(const char* captionKey, std::function<void()> action) {
  return SettingsBlocks::Button(Text(captionKey), Act([action = std::move(action)](const QVariant&) { action(); }));
}

QVariantMap SettingsWindow::LinkButton(const char* captionKey, const QString& page) {
  return ActionButton(captionKey, [this, page] { Q_EMIT SitePageAsked(page); });
}

QVariantMap SettingsWindow::SignInButton() {
  return ActionButton("account.signIn", [this] { Q_EMIT SignInAsked(); });
}

// The stored account is forgotten first, because Show builds the section again from what account_
// then holds. A failure to forget is reported and the remaining steps still run, with
// AccountChanged sent after the redraw.
QVariantMap SettingsWindow::SignOutButton() {
  return ActionButton("account.signOut", [this] {
    try {
      account_.Forget();
    } catch (const std::exception& failure) {
      Report(failure);
    }
    Q_EMIT SignedOut();
    Show(QStringLiteral("account"));
    Q_EMIT AccountChanged();
  });
}

QVariantMap SettingsWindow::GoogleButton() {
  auto button = std::make_unique<GoogleAccountButton>(strings_, true, googleLinked_, GoogleAccountButton::Shape{});
  // The attempt runs when the button is used, possibly after the window is gone, so it holds a
  // guarded pointer and does nothing once that is null.
  const QPointer<SettingsWindow> self(this);
  button->Attempt = [self](CancellationToken token) -> QCoro::Task<void> {
    if (!self || !self->RunGoogleAccount) co_return;
    // The function is copied into the coroutine, so it stays alive through the wait even if the
    // window that held it is destroyed meanwhile.
    const std::function<QCoro::Task<void>(CancellationToken)> run = self->RunGoogleAccount;
    co_await run(token);
  };
  // The block carries only this name, while hostedButtons_ owns the button. The count is read
  // before the button is added: with two entries already held, the new one is google2.
  const QString name = QStringLiteral("google") + QString::number(hostedButtons_.size());
  hostedButtons_.emplace_back(name, std::move(button));
  return SettingsBlocks::Hosted(name);
}

QVariantMap SettingsWindow::NewsletterRow() {
  using namespace SettingsBlocks;
  // Each build of the row starts from the stored choice with flags of its own.
  newsletter_ = {newsletter_.Row + 1};
  // Started after the row number has moved on, because the request remembers that number and its
  // answer is dropped if it differs later.
  LoadNewsletter();
  QVariantMap box = Check(Text("newsletter.toggle"), newsletterPreference_.get_OptIn().value_or(false),
                          Act([this](const QVariant& on) { SaveNewsletter(on.toBool()); }));
  // ShowNewsletter finds the drawn box and line by this tag. The line is built with no text so
  // that a later failure message has an item to go into.
  box.insert(QStringLiteral("tag"), QStringLiteral("newsletter"));
  QVariantMap hint = Hint(QString());
  hint.insert(QStringLiteral("tag"), QStringLiteral("newsletter"));
  return Stack({box, Explanation(Text("settings.howItWorks"), {Text("newsletter.caption.account")}), hint});
}

// A function supplied through places_ takes precedence over the real service.
SettingsWindow::NewsletterService SettingsWindow::Newsletter() const {
  return places_.Newsletter ? places_.Newsletter : NewsletterService(ServiceNewsletter);
}

void SettingsWindow::LoadNewsletter() {
  const QPointer<SettingsWindow> self(this);
  // The window, the service and the row are passed as parameters, not captured: parameters live in
  // the coroutine's own frame, while the lambda object is gone as soon as this statement ends.
  Unawaited::Run([](QPointer<SettingsWindow> self, NewsletterService ask, int row) -> QCoro::Task<void> {
    AccountClient::NewsletterResult answer;
    try {
      answer = co_await ask(std::nullopt);
    } catch (const std::exception&) {
      // The box keeps the stored choice.
      co_return;
    }
    // The answer is dropped when the window is gone, the row was built again, the user has already
    // clicked the box or a save is running. Otherwise a slow read could overwrite a newer choice.
    if (!self || self->newsletter_.Row != row || self->newsletter_.Touched || self->newsletter_.Busy) co_return;
    if (!answer.Error.isEmpty() || !answer.News) co_return;
    self->KeepNewsletter(*answer.News);
    self->ShowNewsletter(row, *answer.News, std::nullopt);
  }(self, Newsletter(), newsletter_.Row));
}

void SettingsWindow::SaveNewsletter(bool wanted) {
  // Set even when a save is already running, so that a read still on its way can no longer change
  // the box.
  newsletter_.Touched = true;
  // The box goes back to what the running save ends with.
  if (newsletter_.Busy) return;
  newsletter_.Busy = true;
  // The box stays as the user left it and only the message of an earlier failure is cleared.
  ShowNewsletter(newsletter_.Row, std::nullopt, QString());
  const QPointer<SettingsWindow> self(this);
  Unawaited::Run([](QPointer<SettingsWindow> self, NewsletterService ask, bool wanted, int row) -> QCoro::Task<void> {
    std::optional<AccountClient::NewsletterResult> answer;
    try {
      answer = co_await ask(wanted);
    } catch (const std::exception&) {
    }
    if (!self) co_return;
    // After a rebuild the flags belong to the new row, which may have a save of its own running,
    // so an old save must not lower them.
    if (self->newsletter_.Row == row) self->newsletter_.Busy = false;
    if (answer) AppLog::Note(answer->Error.isEmpty() ? QStringLiteral("newsletter: saved") : QStringLiteral("newsletter: failed"));
    // The box follows the choice the service returned, not the one asked for.
    if (answer && answer->Error.isEmpty() && answer->News) {
      self->KeepNewsletter(*answer->News);
      self->ShowNewsletter(row, *answer->News, std::nullopt);
      co_return;
    }
    // An exception, or an answer with neither an error nor a choice, counts as unavailable.
    const QString error = answer && !answer->Error.isEmpty() ? answer->Error : QStringLiteral("unavailable");
    QString message;
    try {
      message = self->strings_.get_Item(CoreBridge::AccountEditMessage(error));
    } catch (const std::exception& failure) {
      self->Report(failure);
    }
    // The box goes back to the opposite of the request: a failed attempt to tick it leaves it
    // unticked. If the text lookup failed, the message is empty.
    self->ShowNewsletter(row, !wanted, message);
  }(self, Newsletter(), wanted, newsletter_.Row));
}

void SettingsWindow::KeepNewsletter(bool on) {
  try {
    newsletterPreference_.set_OptIn(on);
  } catch (const std::exception& failure) {
    Report(failure);
  }
}

// An absent value leaves that part of the row as it is. Box and line are looked up separately, and
// one that is not drawn is skipped.
void SettingsWindow::ShowNewsletter(int row, std::optional<bool> on, std::optional<QString> hint) {
  // Only the row's own box and line follow; a row of an earlier build is gone.
  if (row != newsletter_.Row) return;
  const auto drawn = [this](const char* name) {
    return ItemIn(view_, [name](const QQuickItem& item) {
      return item.objectName() == QLatin1String(name) && item.property("tag").toString() == QStringLiteral("newsletter");
    });
  };
  QQuickItem* box = drawn("Check");
  QQuickItem* line = drawn("Hint");
  if (on && box != nullptr) box->setProperty("checked", *on);
  if (hint && line != nullptr) line->setProperty("text", *hint);
}
