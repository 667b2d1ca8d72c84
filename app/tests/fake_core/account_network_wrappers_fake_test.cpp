// The account and network wrappers over a library that answers what each test sets.
#include <gtest/gtest.h>

#include <functional>

#include "Foundation/CoreBridge/AccountAndNetwork.h"
#include "fake_core/fake_core_control.h"

namespace {

// Each case first sets the answer the fake library will give, then calls the wrapper, then may
// read back the request it sent. An answer stays in force until the next one is set for the same
// entry.
TEST(AccountNetworkWrappers, NetworkPolicyReadsOriginFirstAndNullAsNone) {
  SetFakeAnswer("pelko_network_policy",
                R"({"origin":null,"cookies":true,"authorization":false,"cache":false,"requestTimeoutSeconds":10,"resourceTimeoutSeconds":60})");
  // A null origin is a valid answer meaning none, unlike an absent one, which is refused below.
  EXPECT_EQ(CoreBridge::NetworkPolicyFor(QStringLiteral("account")),
            (CoreBridge::NetworkPolicy{std::nullopt, true, false, false, 10, 60}));
  EXPECT_EQ(FakeLastRequest("pelko_network_policy"), R"({"purpose":"account"})");

  SetFakeAnswer("pelko_network_policy",
                R"({"origin":"https://o.test","cookies":false,"authorization":true,"cache":true,"requestTimeoutSeconds":1,"resourceTimeoutSeconds":2})");
  EXPECT_EQ(CoreBridge::NetworkPolicyFor(QStringLiteral("report")).Origin, QStringLiteral("https://o.test"));

  // The refusal names the first field that cannot be read, so the empty object shows that origin
  // is read before the others. A wrong kind counts as missing, as with the origin 7, and so does a
  // number out of range: 4294967296 is 2^32 and does not fit in 32 bits.
  const struct {
    const char* answer;
    const char* field;
  } missing[] = {
      {R"({"cookies":true,"authorization":false,"cache":false,"requestTimeoutSeconds":10,"resourceTimeoutSeconds":60})", "origin"},
      {R"({})", "origin"},
      {R"({"origin":null})", "cookies"},
      {R"({"origin":null,"cookies":true,"authorization":false,"cache":false,"requestTimeoutSeconds":10})", "resourceTimeoutSeconds"},
      {R"({"origin":7,"cookies":true,"authorization":false,"cache":false,"requestTimeoutSeconds":10,"resourceTimeoutSeconds":60})", "origin"},
      {R"({"origin":null,"cookies":true,"authorization":false,"cache":false,"requestTimeoutSeconds":10,"resourceTimeoutSeconds":4294967296})", "resourceTimeoutSeconds"},
  };
  for (const auto& c : missing) {
    SetFakeAnswer("pelko_network_policy", c.answer);
    // The full text is compared, so the named field is checked and not only the fact of a refusal.
    EXPECT_EQ(RefusalOf([] { CoreBridge::NetworkPolicyFor(QStringLiteral("x")); }),
              QStringLiteral("В ответе pelko_network_policy нет поля «%1»").arg(QString::fromUtf8(c.field)))
        << c.answer;
  }
}

TEST(AccountNetworkWrappers, RequestsCarryJsonNullForWhatIsNotKnown) {
  SetFakeAnswer("pelko_network_admission", R"({"allowed":false,"reason":"noStatisticsConsent"})");
  // The answer lists "allowed" first, while the record takes the reason first.
  EXPECT_EQ(CoreBridge::NetworkAdmission(QStringLiteral("usage"), std::nullopt, false),
            (CoreBridge::NetworkAdmissionRecord{QStringLiteral("noStatisticsConsent"), false}));
  // An unknown consent is sent as null and not left out, so the core can tell it from the refusal
  // sent as false below.
  EXPECT_EQ(FakeLastRequest("pelko_network_admission"),
            R"({"purpose":"usage","statisticsConsent":null,"reportConsent":false})");
  // The result is ignored on purpose: the answer is unchanged and only the new request matters.
  CoreBridge::NetworkAdmission(QStringLiteral("usage"), false, true);
  EXPECT_EQ(FakeLastRequest("pelko_network_admission"),
            R"({"purpose":"usage","statisticsConsent":false,"reportConsent":true})");

  SetFakeAnswer("pelko_network_outcome", R"({"outcome":"rateLimited"})");
  EXPECT_EQ(CoreBridge::NetworkOutcome(429, std::nullopt), QStringLiteral("rateLimited"));
  EXPECT_EQ(FakeLastRequest("pelko_network_outcome"), R"({"status":429,"code":null})");
  SetFakeAnswer("pelko_sign_up_outcome", R"({"outcome":"taken"})");
  EXPECT_EQ(CoreBridge::SignUpOutcome(422, QStringLiteral("USER_EXISTS")), QStringLiteral("taken"));
  EXPECT_EQ(FakeLastRequest("pelko_sign_up_outcome"), R"({"status":422,"code":"USER_EXISTS"})");

  SetFakeAnswer("pelko_account_tab_copy", R"({"headlineKey":"h","buttons":["a",null,"","b"]})");
  // The absent hint becomes an empty text, and the null and empty buttons are dropped, leaving two
  // of four.
  EXPECT_EQ(CoreBridge::AccountTabCopy(true, std::nullopt),
            (CoreBridge::AccountTabTexts{QStringLiteral("h"), QString(), {QStringLiteral("a"), QStringLiteral("b")}}));
  EXPECT_EQ(FakeLastRequest("pelko_account_tab_copy"), R"({"isSignedIn":true,"password":null})");
}

TEST(AccountNetworkWrappers, OptionalFieldsFallBackAndBadKindsAreRefused) {
  SetFakeAnswer("pelko_update_feed_verify", R"({"ok":false})");
  // Only "ok" is answered, so both texts fall back to empty. The feed must travel as nested JSON
  // and not as a quoted string, as the request below shows.
  EXPECT_EQ(CoreBridge::VerifyUpdateFeed(CoreBridge::Json::parse(R"({"v":1})"), {QStringLiteral("k1")},
                                         QStringLiteral("1.2.0"), QStringLiteral("2026-01-02T03:04:05Z")),
            (CoreBridge::UpdateFeedVerdict{QString(), QString(), false}));
  EXPECT_EQ(FakeLastRequest("pelko_update_feed_verify"),
            R"({"feed":{"v":1},"publicKeys":["k1"],"currentVersion":"1.2.0","now":"2026-01-02T03:04:05Z"})");

  SetFakeAnswer("pelko_account_tab_copy", R"({"headlineKey":"h","hintKey":null,"buttons":null})");
  // Null buttons are read as no buttons.
  EXPECT_TRUE(CoreBridge::AccountTabCopy(false, true).Buttons.isEmpty());
  SetFakeAnswer("pelko_account_tab_copy", R"({"headlineKey":"h","buttons":"a"})");
  // A text in place of the list is refused as a whole: the message quotes the request that was
  // sent and names no field.
  EXPECT_EQ(RefusalOf([] { CoreBridge::AccountTabCopy(false, true); }),
            QStringLiteral(R"(Ядро отказалось разбирать запрос к pelko_account_tab_copy: {"isSignedIn":false,"password":true})"));

  SetFakeAnswer("pelko_account_entry_step", R"({"next":"verify"})");
  EXPECT_EQ(CoreBridge::AccountEntryStep(QStringLiteral("register"), QStringLiteral("success")), QStringLiteral("verify"));
  // A bare null holds no step to return, so it is refused in the same form, with the request
  // quoted.
  SetFakeAnswer("pelko_account_entry_step", "null");
  EXPECT_EQ(RefusalOf([] { CoreBridge::AccountEntryStep(QStringLiteral("x"), QStringLiteral("y")); }),
            QStringLiteral(R"(Ядро отказалось разбирать запрос к pelko_account_entry_step: {"step":"x","outcome":"y"})"));
}

TEST(AccountNetworkWrappers, EditMessageSendsActionAndErrorOnly) {
  SetFakeAnswer("pelko_account_editing", R"({"key":"account.error.name"})");
  EXPECT_EQ(CoreBridge::AccountEditMessage(QStringLiteral("name too long")), QStringLiteral("account.error.name"));
  // The action is filled in by the wrapper; the caller passes only the error.
  EXPECT_EQ(FakeLastRequest("pelko_account_editing"), R"({"action":"message","error":"name too long"})");
  SetFakeAnswer("pelko_account_editing", R"({"other":1})");
  EXPECT_EQ(RefusalOf([] { CoreBridge::AccountEditMessage(QStringLiteral("e")); }),
            QStringLiteral("В ответе pelko_account_editing нет поля «key»"));
  // The answer set above is still in force. This wrapper hands it back as it came, without looking
  // for "key", so what the message wrapper refuses passes here.
  EXPECT_EQ(CoreBridge::AccountEditing(CoreBridge::Json::parse(R"({"action":"load"})")),
            CoreBridge::Json::parse(R"({"other":1})"));
}

}  // namespace
