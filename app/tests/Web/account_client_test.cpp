#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "Translation/local_sender.h"
#include "Web/AccountClient.h"
#include "await_task.h"
#include "local_https_server.h"

namespace {

using nlohmann::json;
using Answer = LocalHttpsServer::Answer;

LocalHttpsServer& AccountServer() {
  static LocalHttpsServer server;
  return server;
}

Answer JsonAnswer(int status, const char* body) { return {.Status = status, .Body = body}; }

class AccountClientTest : public ::testing::Test {
 protected:
  AccountClientTest() { before_ = AccountServer().Requests().size(); }
  AccountClient Client() {
    return AccountClient(SenderTo(AccountServer()), std::make_shared<AccountClient::DefaultEndpoints>());
  }
  QList<LocalHttpsServer::Request> Requests() const { return AccountServer().Requests().mid(before_); }
  static json BodyOf(const LocalHttpsServer::Request& request) { return json::parse(request.Body.toStdString()); }

 private:
  qsizetype before_ = 0;
};

TEST_F(AccountClientTest, SignsInOrRegistersOrSaysWhyNot) {
  struct Case {
    std::deque<Answer> answers;
    AccountClient::Entry entry;
    int requests;
  };
  const Case cases[] = {
      {{JsonAnswer(200, "{}")}, {QStringLiteral("success"), false}, 1},
      {{JsonAnswer(401, ""), JsonAnswer(200, "{}")}, {QStringLiteral("success"), true}, 2},
      {{JsonAnswer(401, ""), JsonAnswer(400, R"({"error":"EMAIL_TAKEN"})")}, {QStringLiteral("invalidCredentials"), false}, 2},
      {{JsonAnswer(403, R"({"code":"Email_Not_VERIFIED"})")}, {QStringLiteral("emailNotVerified"), false}, 1},
      {{JsonAnswer(409, R"({"code":"account_link_pending"})")}, {QStringLiteral("accountLinkPending"), false}, 1},
      {{JsonAnswer(429, "")}, {QStringLiteral("rateLimited"), false}, 1},
      {{JsonAnswer(500, "not json")}, {QStringLiteral("unavailable"), false}, 1},
      {{JsonAnswer(401, ""), JsonAnswer(400, R"({"error":"BAD_PROOF"})")}, {QStringLiteral("badProof"), false}, 2},
      {{JsonAnswer(401, ""), JsonAnswer(400, R"({"error":"TOO_MANY_DEVICE_SIGNUPS"})")}, {QStringLiteral("tooManyAttempts"), false}, 2},
      {{JsonAnswer(401, ""), JsonAnswer(400, R"({"error":"INVALID_EMAIL"})")}, {QStringLiteral("badEmail"), false}, 2},
      {{JsonAnswer(401, ""), JsonAnswer(400, R"({"error":"INVALID_PASSWORD_LENGTH"})")}, {QStringLiteral("weakPassword"), false}, 2},
      // A redirect is not followed: the answer is the redirect itself.
      {{{.Status = 302, .Headers = {{"Location", "https://127.0.0.1:1/elsewhere"}}}}, {QStringLiteral("unavailable"), false}, 1},
  };
  const InstallProof proof{QStringLiteral("PEM"), QStringLiteral("dev"), QStringLiteral("sig"), QStringLiteral("n")};
  for (const Case& c : cases) {
    const auto before = AccountServer().Requests().size();
    AccountServer().Serve(c.answers);
    const AccountClient::Entry entry = Await(Client().EnterAsync(QStringLiteral("a@b.c"), QStringLiteral("secret-1"), proof,
                                                                 {}, QStringLiteral("ru")));
    EXPECT_EQ(entry, c.entry) << c.entry.Outcome.toStdString() << " " << c.answers.front().Status;
    EXPECT_EQ(AccountServer().Requests().size() - before, c.requests) << c.entry.Outcome.toStdString();
  }
  const auto requests = Requests();
  EXPECT_EQ(requests[0].Path, "/api/account/pelkovox/sign-in/email");
  EXPECT_EQ(BodyOf(requests[0]).dump(), R"({"email":"a@b.c","password":"secret-1"})");
  EXPECT_EQ(requests[2].Path, "/api/account/pelkovox/sign-up/app");
  EXPECT_EQ(BodyOf(requests[2]), json::parse(R"({"email":"a@b.c","password":"secret-1","installPublicKey":"PEM",
                                                "deviceId":"dev","proof":"sig","nonce":"n","locale":"ru"})"));

  AccountServer().Serve({JsonAnswer(401, ""), JsonAnswer(200, "{}")});
  Await(Client().EnterAsync(QStringLiteral("a@b.c"), QStringLiteral("p"), proof, {}, QString()));
  EXPECT_FALSE(BodyOf(AccountServer().Requests().back()).contains("locale"));
}

TEST_F(AccountClientTest, ReadsTheSessionAndTheSignInMethods) {
  AccountServer().Serve({JsonAnswer(200, R"({"user":{"email":"a","name":""}})")});
  EXPECT_EQ(Await(Client().SessionAsync({})), (AccountClient::Identity{QStringLiteral("a"), QStringLiteral("a")}));
  AccountServer().Serve({JsonAnswer(200, R"({"user":{"email":"","name":"N"}})")});
  EXPECT_EQ(Await(Client().SessionAsync({})), std::nullopt);
  AccountServer().Serve({JsonAnswer(401, R"({"user":{"email":"a"}})")});
  EXPECT_EQ(Await(Client().SessionAsync({})), std::nullopt);
  EXPECT_EQ(Requests().back().Path, "/api/account/pelkovox/get-session");

  AccountServer().Serve({JsonAnswer(200, R"({"google":true})")});
  EXPECT_EQ(Await(Client().GoogleProvidersAsync({})), std::nullopt);
  AccountServer().Serve({JsonAnswer(200, R"({"password":false})")});
  EXPECT_EQ(Await(Client().GoogleProvidersAsync({})), (AccountClient::Providers{false, false}));
}

TEST_F(AccountClientTest, EditsCheckLocallyFirstThenAskTheService) {
  EXPECT_EQ(Await(Client().UpdateNameAsync(QStringLiteral("   "), {})).Error, QStringLiteral("emptyName"));
  const QString seven = QStringLiteral("1234567");
  EXPECT_EQ(Await(Client().ChangePasswordAsync(QString(), seven, QStringLiteral("x"), {})).Error,
            QStringLiteral("currentPasswordRequired"));
  EXPECT_EQ(Await(Client().ChangePasswordAsync(QStringLiteral("old"), seven, seven, {})).Error,
            QStringLiteral("passwordLength"));
  EXPECT_EQ(Await(Client().ChangePasswordAsync(QStringLiteral("old"), QStringLiteral("12345678"),
                                               QStringLiteral("12345679"), {}))
                .Error,
            QStringLiteral("passwordMismatch"));
  EXPECT_TRUE(Requests().isEmpty()) << "nothing was sent";

  AccountServer().Serve({JsonAnswer(200, R"({"status":true})")});
  EXPECT_TRUE(Await(Client().UpdateNameAsync(QStringLiteral("  Ann "), {})).Succeeded());
  EXPECT_EQ(BodyOf(Requests().back()), json({{"name", "Ann"}}));

  AccountServer().Serve({JsonAnswer(200, R"({"user":{"email":"a@b.c"}})")});
  EXPECT_EQ(Await(Client().ChangePasswordAsync(QStringLiteral("old"), QStringLiteral("12345678"),
                                               QStringLiteral("12345678"), {}))
                .Error,
            QStringLiteral("unavailable"))
      << "no token";
  EXPECT_EQ(BodyOf(Requests().back()),
            json({{"currentPassword", "old"}, {"newPassword", "12345678"}, {"revokeOtherSessions", true}}));
  AccountServer().Serve({JsonAnswer(200, R"({"token":"t","user":{"email":"a@b.c"}})")});
  EXPECT_EQ(Await(Client().ChangePasswordAsync(QStringLiteral("old"), QStringLiteral("12345678"),
                                               QStringLiteral("12345678"), {})),
            (AccountClient::EditResult{QString(), AccountClient::Identity{QStringLiteral("a@b.c"), QStringLiteral("a@b.c")}}));
}

TEST_F(AccountClientTest, TheNewsletterAndTheSurvey) {
  AccountServer().Serve({JsonAnswer(200, R"({"news":true})")});
  EXPECT_EQ(Await(Client().SetNewsletterAsync(true, {})), (AccountClient::NewsletterResult{QString(), true}));
  EXPECT_EQ(BodyOf(Requests().back()), json({{"news", true}}));
  // The connection breaks off before the body is whole.
  AccountServer().Serve({{.Raw = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{"}});
  EXPECT_EQ(Await(Client().NewsletterResponseAsync(QStringLiteral("emailPreferencesGet"), std::nullopt, {})),
            (AccountClient::NewsletterResult{QStringLiteral("unavailable"), std::nullopt}));
  AccountServer().Serve({JsonAnswer(429, "")});
  EXPECT_EQ(Await(Client().SetNewsletterAsync(false, {})).Error, QStringLiteral("rateLimited"));
  AccountServer().Serve({JsonAnswer(204, "")});
  EXPECT_TRUE(Await(Client().SendProfileSurveyAsync(json({{"role", "dev"}}), {})));
  EXPECT_EQ(BodyOf(Requests().back()), json({{"role", "dev"}}));
}

}  // namespace
