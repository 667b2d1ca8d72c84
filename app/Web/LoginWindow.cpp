/*
 * Hosts one QML login surface in a fixed window and turns its clicks into signals for an owner.
 * Enter reads the fields, switches the surface to working and raises Entering; the owner answers
 * through Told, which shows a trouble text or finishes the sign-in. After a success the window
 * either closes or swaps its content for the consent question.
 */
#include "Web/LoginWindow.h"

#include "Foundation/Stores/UsageConsentStore.h"
#include "Look/QmlSurfaces.h"
#include "Web/WebQml.h"

LoginWindow::LoginWindow(const Strings& strings)
    : strings_(strings), window_(std::make_unique<QQuickWindow>()) {
  const auto text = [&strings](const char* key) { return strings.get_Item(QString::fromLatin1(key)); };
  const QVariantMap texts{{QStringLiteral("headline"), text("login.title")},
                          {QStringLiteral("email"), text("login.email")},
                          {QStringLiteral("password"), text("login.password")},
                          {QStringLiteral("signUp"), text("login.signUp")},
                          {QStringLiteral("forgot"), text("login.forgotPassword")},
                          {QStringLiteral("enter"), text("login.signIn")}};
  surface_ = WebQml::Create(QStringLiteral("LoginWindow"), {{QStringLiteral("texts"), texts}});
  window_->setTitle(text("window.login.title"));
  QmlSurfaces::HostFixed(*window_, *surface_, 380);
  google_ = std::make_unique<GoogleAccountButton>(strings, false, false, GoogleAccountButton::Shape{});
  google_->Attempt = [this](CancellationToken token) -> QCoro::Task<void> {
    if (!GoogleSignIn) co_return;
    // Copied into the coroutine so that the callable lives until the await ends, even if
    // GoogleSignIn is replaced meanwhile.
    const std::function<QCoro::Task<void>(CancellationToken)> signIn = GoogleSignIn;
    co_await signIn(token);
  };
  google_->Item().setParentItem(Element(QStringLiteral("GoogleSlot")));
  connect(google_.get(), &GoogleAccountButton::WorkingChanged, this,
          [this](bool working) { surface_->setProperty("googleWorking", working); });
  // The surface is made in QML, so its signals are known only at run time and are connected by
  // name; renaming one gives no compile error.
  connect(surface_, SIGNAL(enterClicked()), this, SLOT(Enter()));
  connect(surface_, SIGNAL(signUpClicked()), this, SLOT(SignUp()));
  connect(surface_, SIGNAL(forgotClicked()), this, SLOT(Forgot()));
  connect(window_.get(), SIGNAL(closing(QQuickCloseEvent*)), this, SLOT(Closing()));
}

LoginWindow::~LoginWindow() { Closing(); }

QString LoginWindow::MessageKey(const QString& outcome) {
  if (outcome == QLatin1String("invalidCredentials")) return QStringLiteral("login.error.credentials");
  if (outcome == QLatin1String("emailNotVerified")) return QStringLiteral("login.error.notVerified");
  if (outcome == QLatin1String("accountLinkPending")) return QStringLiteral("login.error.retry");
  if (outcome == QLatin1String("rateLimited")) return QStringLiteral("login.error.rateLimited");
  // An outcome not named above, an unknown one included, falls to the unavailable text.
  return QStringLiteral("login.error.unavailable");
}

QQuickItem* LoginWindow::Element(const QString& name) const { return surface_->findChild<QQuickItem*>(name); }

QString LoginWindow::TypedEmail() const { return Element(QStringLiteral("Email"))->property("text").toString(); }

QString LoginWindow::TroubleText() const {
  QQuickItem* trouble = Element(QStringLiteral("Trouble"));
  return trouble->isVisible() ? trouble->property("text").toString() : QString();
}

void LoginWindow::ShowTrouble(const QString& text, bool error) {
  surface_->setProperty("troubleIsError", error);
  surface_->setProperty("trouble", text);
}

void LoginWindow::ShowWorking() {
  surface_->setProperty("working", true);
  ShowTrouble(strings_.get_Item(QStringLiteral("login.working")), false);
}

void LoginWindow::Enter() {
  // The e-mail loses its surrounding spaces, but the password is taken as typed, since spaces may
  // belong to it. With either one empty nothing is raised.
  const QString email = TypedEmail().trimmed();
  const QString password = Element(QStringLiteral("Password"))->property("text").toString();
  if (email.isEmpty() || password.isEmpty()) return;
  ShowWorking();
  Q_EMIT Entering(email, password);
}

void LoginWindow::Told(const QString& outcome) {
  surface_->setProperty("working", false);
  if (outcome != QLatin1String("success")) {
    ShowTrouble(strings_.get_Item(MessageKey(outcome)), true);
    return;
  }
  Element(QStringLiteral("Password"))->setProperty("text", QString());
  ShowTrouble(QString(), false);
  // A stored no counts as an answer just like a yes; the question is put only when there is no
  // answer and AskConsent is set.
  if (UsageConsentStore().Load().has_value() || !AskConsent) {
    window_->close();
    return;
  }
  QQuickItem* consent = AskConsent(strings_, [this] { window_->close(); });
  consent->setObjectName(QStringLiteral("Consent"));
  // Cuts the connections from the login surface to the window, so that the hidden surface no
  // longer drives a window that now fits the consent. Those to this object stay.
  disconnect(surface_, nullptr, window_.get(), nullptr);
  surface_->setVisible(false);
  QmlSurfaces::HostFixed(*window_, *consent, 540);
}

void LoginWindow::SignUp() { Q_EMIT SitePageAsked(QStringLiteral("signUp")); }

void LoginWindow::Forgot() { Q_EMIT SitePageAsked(QStringLiteral("forgotPassword")); }

// Reached from the window's closing signal and again from the destructor, so Cancel may run twice.
void LoginWindow::Closing() {
  if (google_) google_->Cancel();
}
