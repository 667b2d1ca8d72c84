/*
 * Drives the login window without a server: tests fill its boxes, call Enter and report an outcome
 * through Told, as the code that owns the window would. Entering hands out the typed data and puts
 * the window into its working state until Told ends it. Google sign-in is a replaceable function
 * whose failures are shown in a separate slot. Texts are compared through the string tables, so
 * the checks hold in each language.
 */
#include <gtest/gtest.h>

#include "Web/GoogleAccountFlow.h"
#include "Web/LoginWindow.h"
#include "await_task.h"
#include "web_surfaces.h"

namespace {

using namespace Qt::StringLiterals;

// Sets the text property directly, with no key events or focus involved.
void Type(LoginWindow& login, const char* box, const QString& text) {
  login.Element(QString::fromLatin1(box))->setProperty("text", text);
}

void LoginSnapshot(LoginWindow& login, const QString& name) {
  login.Window().show();
  WebSnapshot(login.Window(), u"login-"_s + name);
}

TEST(LoginWindowTest, EachStateInEachLanguage) {
  InEachLanguage([](const Strings& strings, const QString& prefix) {
    LoginWindow login(strings);
    EXPECT_EQ(login.Window().title(), strings.get_Item(u"window.login.title"_s));
    EXPECT_EQ(login.Window().width(), 380);
    EXPECT_EQ(login.TroubleText(), QString());
    LoginSnapshot(login, prefix + u"empty"_s);
    QStringList entered;
    QObject::connect(&login, &LoginWindow::Entering, [&](const QString& email, const QString& password) {
      entered << email << password;
    });
    Type(login, "Email", u"  a@b.c "_s);
    Type(login, "Password", u" secret "_s);
    login.Enter();
    // The signal is delivered during Enter(), so the list is already filled here without running
    // an event loop.
    EXPECT_EQ(entered, (QStringList{u"a@b.c"_s, u" secret "_s})) << "the e-mail trimmed, the password as typed";
    EXPECT_FALSE(login.Element(u"Enter"_s)->isEnabled());
    EXPECT_EQ(login.TroubleText(), strings.get_Item(u"login.working"_s));
    LoginSnapshot(login, prefix + u"working"_s);
    login.Told(u"invalidCredentials"_s);
    // Any outcome but success has to give the button back, or the user could not try again.
    EXPECT_TRUE(login.Element(u"Enter"_s)->isEnabled());
    EXPECT_EQ(login.TroubleText(), strings.get_Item(u"login.error.credentials"_s));
    EXPECT_EQ(login.TypedEmail(), u"  a@b.c "_s) << "what was typed stays";
    LoginSnapshot(login, prefix + u"failed"_s);
  });
}

TEST(LoginWindowTest, OutcomesEmptyBoxesAndTheGoogleSlot) {
  const struct {
    const char* outcome;
    const char* key;
  } keys[] = {{"invalidCredentials", "login.error.credentials"}, {"emailNotVerified", "login.error.notVerified"},
              {"accountLinkPending", "login.error.retry"},       {"rateLimited", "login.error.rateLimited"},
              {"weakPassword", "login.error.unavailable"},       {"unavailable", "login.error.unavailable"}};
  // Different outcomes may share a message: "weakPassword" reads the same as "unavailable".
  for (const auto& k : keys) EXPECT_EQ(LoginWindow::MessageKey(QString::fromLatin1(k.outcome)), QString::fromLatin1(k.key));

  const Strings strings = Strings::For(u"en"_s);
  LoginWindow login(strings);
  int entries = 0;
  QObject::connect(&login, &LoginWindow::Entering, [&] { ++entries; });
  // Blanks count as empty because the address is trimmed before the check; no signal goes out.
  Type(login, "Email", u"   "_s);
  Type(login, "Password", u"p"_s);
  login.Enter();
  EXPECT_EQ(entries, 0);
  EXPECT_EQ(login.TroubleText(), QString()) << "no working state either";

  // A Google failure shows under the button; the window's own trouble line stays as it was.
  login.GoogleSignIn = [](CancellationToken) -> QCoro::Task<void> {
    throw GoogleAccountFailure(u"google.error.link"_s);
    // Never reached, but it makes the lambda a coroutine, so the exception travels inside the task
    // instead of leaving the call itself.
    co_return;
  };
  // Awaiting this does not rethrow: the failure's key is turned into status text inside the Google
  // part.
  Await(login.Google().BeginAsync());
  EXPECT_EQ(login.Google().Element(u"Status"_s)->property("text").toString(), strings.get_Item(u"google.error.link"_s));
  EXPECT_EQ(login.TroubleText(), QString());

  QStringList pages;
  QObject::connect(&login, &LoginWindow::SitePageAsked, [&](const QString& page) { pages << page; });
  login.SignUp();
  login.Forgot();
  EXPECT_EQ(pages, (QStringList{u"signUp"_s, u"forgotPassword"_s}));

  login.Window().show();
  Type(login, "Email", u"a@b.c"_s);
  Type(login, "Password", u"p"_s);
  login.Enter();
  login.Told(u"success"_s);
  // Success clears the password as well as hiding the window, so it does not linger in the box.
  EXPECT_EQ(login.Element(u"Password"_s)->property("text").toString(), QString());
  EXPECT_FALSE(login.Window().isVisible());
}

}  // namespace
