/*
 * Checks the account rules: reading server statuses and codes, choosing the next sign-in step,
 * validating edits, choosing the buttons of the account tab, preparing a Google attempt and
 * deciding what an uninstall does with each kind of data. Most tests run a table of JSON requests
 * against exact answers. Two sorts of failure are kept apart throughout: a server refusal or a bad
 * user entry is answered with a named outcome or error, while a request that breaks the interface,
 * such as one with a missing field, gets no answer at all.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// Copies whole pieces, so a letter of several UTF-8 bytes stays intact, which the fill constructor
// of std::string cannot do, as it repeats a single char.
std::string repeat(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(RefusalFields, NameTheCodeFieldsOfEachRequest) {
  EXPECT_EQ(call(pelko_refusal_fields, R"({"request":"signUp"})"), R"({"fields":["error"]})");
  // Only the exact name signUp has its own field. Other texts, even the empty one, get the general
  // pair; a missing or numeric name is refused.
  for (const char* request : {R"({"request":"signIn"})", R"({"request":"signup"})", R"({"request":""})"}) {
    EXPECT_EQ(call(pelko_refusal_fields, request), R"({"fields":["code","message"]})") << request;
  }
  EXPECT_FALSE(call(pelko_refusal_fields, R"({"request":1})"));
  EXPECT_FALSE(call(pelko_refusal_fields, "{}"));
}

TEST(NetworkOutcome, ReadsStatusAndCode) {
  struct Case {
    const char* request;
    const char* outcome;
  };
  // A status from 200 to 299 wins over the code. With 401 and 403 a code that mentions
  // verification, in upper or lower case, means an unverified address; without one, 401 is wrong
  // credentials and 403 is unavailable. The same code has no effect with 400. The pending link is
  // matched in exact case only.
  const Case cases[] = {
      {R"({"status":204})", "success"},
      {R"({"status":299,"code":"verify"})", "success"},
      {R"({"status":401,"code":"notVerified"})", "emailNotVerified"},
      {R"({"status":401,"code":"Please VERIFY your e-mail"})", "emailNotVerified"},
      {R"({"status":401,"code":"INVALID_PASSWORD"})", "invalidCredentials"},
      {R"({"status":401})", "invalidCredentials"},
      {R"({"status":403})", "unavailable"},
      {R"({"status":403,"code":"notVerified"})", "emailNotVerified"},
      {R"({"status":409,"code":"account_link_pending"})", "accountLinkPending"},
      {R"({"status":409,"code":"ACCOUNT_LINK_PENDING"})", "unavailable"},
      {R"({"status":429,"code":null})", "rateLimited"},
      {R"({"status":400,"code":"verify"})", "unavailable"},
      {R"({"status":0})", "unavailable"},
      {R"({"status":503})", "unavailable"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_network_outcome, c.request), std::string(R"({"outcome":")") + c.outcome + "\"}") << c.request;
  }
  // The status must be a whole number from 0 to 65535, so 65536 is the first one refused at the
  // top. A numeric code is refused even when the status means success.
  for (const char* request : {R"({"status":200,"code":5})", R"({"status":65536})", R"({"status":200.5})", R"({"status":-1})",
                              R"({"status":"200"})", "{}"}) {
    EXPECT_FALSE(call(pelko_network_outcome, request)) << request;
  }
}

TEST(SignUpOutcome, ReadsTheServerCode) {
  struct Case {
    const char* request;
    const char* outcome;
  };
  // Apart from success, the code alone decides: 429 without a code is unavailable here, where the
  // network outcome calls it rate limited. Codes match in exact case. A success status is settled
  // before the code is read, so the numeric code 7 does no harm with 200.
  const Case cases[] = {
      {R"({"status":422,"code":"EMAIL_TAKEN"})", "emailTaken"},
      {R"({"status":400,"code":"INVALID_EMAIL"})", "badEmail"},
      {R"({"status":400,"code":"INVALID_PASSWORD_LENGTH"})", "weakPassword"},
      {R"({"status":429,"code":"TOO_MANY_REQUESTS"})", "tooManyAttempts"},
      {R"({"status":403,"code":"TOO_MANY_DEVICE_SIGNUPS"})", "tooManyAttempts"},
      {R"({"status":401,"code":"BAD_PROOF"})", "badProof"},
      {R"({"status":400,"code":"email_taken"})", "unavailable"},
      {R"({"status":429})", "unavailable"},
      {R"({"status":200,"code":7})", "success"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_sign_up_outcome, c.request), std::string(R"({"outcome":")") + c.outcome + "\"}") << c.request;
  }
  // The same numeric code is refused once the status is no success, because then the code is
  // needed.
  EXPECT_FALSE(call(pelko_sign_up_outcome, R"({"status":400,"code":7})"));
  EXPECT_FALSE(call(pelko_sign_up_outcome, R"({"status":70000})"));
}

TEST(AccountEntryStep, LeadsFromSignInToSignUp) {
  struct Case {
    const char* step;
    const char* outcome;
    const char* next;
  };
  // Wrong credentials at sign-in lead to an attempt to register, since the account may not exist
  // yet. If registering then finds the address taken, the account does exist and the answer goes
  // back to wrong credentials. Other sign-in outcomes fail, including Success with a capital S,
  // while other register outcomes pass through unchanged, even an empty one.
  const Case cases[] = {
      {"signIn", "success", "done"},          {"signIn", "invalidCredentials", "tryRegister"},
      {"signIn", "rateLimited", "fail"},      {"signIn", "Success", "fail"},
      {"register", "success", "createdAccount"}, {"register", "emailTaken", "invalidCredentials"},
      {"register", "badEmail", "badEmail"},   {"register", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_account_entry_step, {{"step", c.step}, {"outcome", c.outcome}}), (Value{{"next", c.next}}))
        << c.step << " " << c.outcome;
  }
  // An unknown step is refused, whereas an unknown outcome above is not.
  for (const char* request : {R"({"step":"signUp","outcome":"success"})", R"({"step":"signIn"})", R"({"step":"signIn","outcome":1})"}) {
    EXPECT_FALSE(call(pelko_account_entry_step, request)) << request;
  }
}

Value edit(const Value& request) { return call_json(pelko_account_editing, request); }

TEST(AccountEditing, ChecksNamesAndPasswords) {
  EXPECT_EQ(edit({{"action", "name"}, {"value", "  \n "}}), (Value{{"error", "emptyName"}}));
  // Trimming covers Unicode spaces such as the ideographic U+3000, but the double space inside the
  // name stays.
  EXPECT_EQ(edit({{"action", "name"}, {"value", " \tJane  Doe\u3000"}}), (Value{{"name", "Jane  Doe"}}));
  struct Case {
    const char* name;
    std::string current, new_password, confirmation;
    Value answer;
  };
  const Value valid = {{"valid", true}};
  const Value length = {{"error", "passwordLength"}};
  // The current password is checked first: in the first case the new one is also too short, yet
  // the missing current one is reported. A new password needs 8 to 128 code points, not bytes or
  // UTF-16 units. Four emoji fill 16 bytes and 8 units but count as 4 and are refused, while 128
  // of them pass with 512 bytes. The current password is not trimmed, so a single space is
  // accepted, unlike in a name.
  const Case cases[] = {
      {"empty current first", "", "short", "short", {{"error", "currentPasswordRequired"}}},
      {"8 characters", "old", "abcdefgh", "abcdefgh", valid},
      {"7 characters", "old", "abcdefg", "abcdefg", length},
      {"129 characters", "old", repeat("a", 129), repeat("a", 129), length},
      {"8 Cyrillic letters", "old", repeat("ж", 8), repeat("ж", 8), valid},
      {"7 Cyrillic letters in 14 bytes", "old", repeat("ж", 7), repeat("ж", 7), length},
      {"128 Cyrillic letters", "old", repeat("ж", 128), repeat("ж", 128), valid},
      {"129 Cyrillic letters", "old", repeat("ж", 129), repeat("ж", 129), length},
      {"4 emoji in 8 UTF-16 units", "old", repeat("😀", 4), repeat("😀", 4), length},
      {"128 emoji", "old", repeat("😀", 128), repeat("😀", 128), valid},
      {"case differs", "old", "Password1", "password1", {{"error", "passwordMismatch"}}},
      {"blank current is not empty", " ", "abcdefgh", "abcdefgh", valid},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(edit({{"action", "password"}, {"current", c.current}, {"new", c.new_password}, {"confirmation", c.confirmation}}),
              c.answer)
        << c.name;
  }
}

TEST(AccountEditing, ReadsServerAnswersAndMessageKeys) {
  struct Case {
    const char* name;
    const char* request;
    const char* answer;
  };
  const char* unavailable = R"({"error":"unavailable"})";
  // A changed password needs a non-empty token, and an empty name is replaced by the address. A
  // status of 200 is not enough for a new name if the body says false, and the newsletter value
  // must be a real boolean. For errors, 401 and 403 both mean an expired session, and an empty
  // code gives way to the error field. Status 70000 is answered as unavailable here, while the
  // network outcome refuses it.
  const Case cases[] = {
      {"password changed without a token", R"({"endpoint":"changePassword","status":200,"body":{"user":{"email":"a@b.c"}}})", unavailable},
      {"password changed, empty name",
       R"({"endpoint":"changePassword","status":200,"body":{"token":"t","user":{"email":"a@b.c","name":""}}})",
       R"({"identity":{"email":"a@b.c","name":"a@b.c"}})"},
      {"password changed with a name",
       R"({"endpoint":"changePassword","status":200,"body":{"token":"t","user":{"email":"a@b.c","name":"Ян"}}})",
       R"({"identity":{"email":"a@b.c","name":"Ян"}})"},
      {"password changed, empty token", R"({"endpoint":"changePassword","status":200,"body":{"token":"","user":{"email":"a@b.c"}}})", unavailable},
      {"name refused by status", R"({"endpoint":"updateUser","status":200,"body":{"status":false}})", unavailable},
      {"name accepted", R"({"endpoint":"updateUser","status":204,"body":{"status":true}})", R"({"valid":true})"},
      {"survey without body", R"({"endpoint":"profileSurvey","status":200})", R"({"valid":true})"},
      {"newsletter read", R"({"endpoint":"emailPreferencesGet","status":200,"body":{"news":false}})", R"({"news":false})"},
      {"newsletter not a truth value", R"({"endpoint":"emailPreferencesSet","status":200,"body":{"news":"yes"}})", unavailable},
      {"empty code falls back to error",
       R"({"endpoint":"changePassword","status":400,"body":{"code":"","error":"PASSWORD_TOO_SHORT"}})",
       R"({"error":"passwordLength"})"},
      {"wrong current password", R"({"endpoint":"changePassword","status":400,"body":{"code":"INVALID_PASSWORD"}})",
       R"({"error":"invalidCurrentPassword"})"},
      {"no password credential", R"({"endpoint":"changePassword","status":400,"body":{"code":"CREDENTIAL_ACCOUNT_NOT_FOUND"}})",
       R"({"error":"passwordUnavailable"})"},
      {"unknown code", R"({"endpoint":"changePassword","status":400,"body":{"code":"invalid_password"}})", unavailable},
      {"body not an object", R"({"endpoint":"changePassword","status":400,"body":"INVALID_PASSWORD"})", unavailable},
      {"not found", R"({"endpoint":"updateUser","status":404})", unavailable},
      {"forbidden", R"({"endpoint":"updateUser","status":403})", R"({"error":"sessionExpired"})"},
      {"unauthorized", R"({"endpoint":"updateUser","status":401})", R"({"error":"sessionExpired"})"},
      {"rate limited", R"({"endpoint":"updateUser","status":429})", R"({"error":"rateLimited"})"},
      {"status beyond 65535", R"({"endpoint":"updateUser","status":70000})", unavailable},
  };
  for (const auto& c : cases) {
    // The parse result is dereferenced without a check, so each request in the table must be valid
    // JSON. The rows leave out the action, which is added next.
    Value request = *json::parse(c.request);
    request["action"] = "response";
    EXPECT_EQ(call(pelko_account_editing, json::write(request)), c.answer) << c.name;
  }
  EXPECT_EQ(call(pelko_account_editing, R"({"action":"message","error":"sessionExpired"})"),
            R"({"key":"account.edit.error.sessionExpired"})");
  // Rate limiting shares its message with the login screen, so its key has another prefix than the
  // one above.
  EXPECT_EQ(call(pelko_account_editing, R"({"action":"message","error":"rateLimited"})"), R"({"key":"login.error.rateLimited"})");
  // One fault each: an endpoint that is not an editing one, a negative status, no status, an error
  // without an editing message, an unknown action, no confirmation and no action.
  for (const char* request : {R"({"action":"response","endpoint":"signIn","status":200})",
                              R"({"action":"response","endpoint":"updateUser","status":-1})",
                              R"({"action":"response","endpoint":"updateUser"})",
                              R"({"action":"message","error":"emailTaken"})", R"({"action":"rename","value":"x"})",
                              R"({"action":"password","current":"a","new":"abcdefgh"})", R"({"value":"x"})"}) {
    EXPECT_FALSE(call(pelko_account_editing, request)) << request;
  }
}

TEST(AccountTabCopy, DependsOnSignInAndPassword) {
  const std::string signed_out =
      R"({"buttons":["register","signIn","runSetup","google"],"headlineKey":"account.noAccount","hintKey":"account.noAccountHint"})";
  const std::string with_password =
      R"({"buttons":["signOut","runSetup","google","changePassword"],"headlineKey":"account.plan","hintKey":null})";
  EXPECT_EQ(call(pelko_account_tab_copy, R"({"isSignedIn":false})"), signed_out);
  EXPECT_EQ(call(pelko_account_tab_copy, R"({"isSignedIn":false,"password":false})"), signed_out);
  EXPECT_EQ(call(pelko_account_tab_copy, R"({"isSignedIn":true})"), with_password);
  // Null and a missing field both count as having a password, so the button to change it stays;
  // only an explicit false removes it. When signed out the field makes no difference.
  EXPECT_EQ(call(pelko_account_tab_copy, R"({"isSignedIn":true,"password":null})"), with_password);
  EXPECT_EQ(call(pelko_account_tab_copy, R"({"isSignedIn":true,"password":false})"),
            R"({"buttons":["signOut","runSetup","google"],"headlineKey":"account.plan","hintKey":null})");
  // The password field must have the right type even when signed out, where its value is not used.
  for (const char* request : {R"({"isSignedIn":"yes"})", R"({"isSignedIn":false,"password":1})", "{}"}) {
    EXPECT_FALSE(call(pelko_account_tab_copy, request)) << request;
  }
  // This list needs no request, so a null pointer is accepted.
  EXPECT_EQ(call(pelko_site_pages, nullptr), R"(["signUp","forgotPassword","owner"])");
}

TEST(GoogleAttempt, WritesTheSecretAndTheDigestOfItsText) {
  Value bytes = Value::array();
  // The values i * 7 reach 210 at i = 30 and still fit a byte; the last is 255 to cover the upper
  // end.
  for (int i = 0; i < 32; ++i) bytes.push_back(i == 31 ? 255 : i * 7);
  const Value answer = call_json(pelko_google_attempt, {{"bytes", bytes}});
  const std::string secret = answer["secret"], hash = answer["secretHash"];
  // Bytes 0 and 7 give 0007, which shows that leading zeros are kept. The last two bytes, 210 and
  // 255, give d2ff.
  EXPECT_EQ(secret.substr(0, 4), "0007");
  EXPECT_EQ(secret.substr(60), "d2ff");
  std::array<unsigned char, 32> digest{};
  // The digest is taken over the 64 hexadecimal characters of the secret, not over the 32 bytes
  // they stand for. Hashing the raw bytes would give another value.
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(secret.data()), secret.size());
  // Room for 64 digits and the terminating NUL that sodium_bin2hex writes.
  char expected[65];
  sodium_bin2hex(expected, sizeof expected, digest.data(), digest.size());
  EXPECT_EQ(hash, expected);
  // The known digest of a fixed text guards the routine itself.
  Value zeros = Value::array();
  for (int i = 0; i < 32; ++i) zeros.push_back(0);
  EXPECT_EQ(call_json(pelko_google_attempt, {{"bytes", zeros}})["secretHash"],
            "60e05bd1b195af2f94112fa7197a5c88289058840ce7c6df9693756bc6250f55");
  for (const std::string& text : {secret, hash}) {
    EXPECT_EQ(text.size(), 64u);
    EXPECT_EQ(text.find_first_not_of("0123456789abcdef"), std::string::npos);
  }

  // Each copy starts from the accepted array and breaks one rule, so a refusal can only come from
  // that change: 31 or 33 entries, a value outside 0 to 255, a fraction or a text.
  Value too_short = bytes, too_long = bytes, too_big = bytes, negative = bytes, fraction = bytes, text = bytes;
  too_short.erase(0);
  too_long.push_back(1);
  too_big[3] = 256;
  negative[3] = -1;
  fraction[3] = 1.5;
  text[3] = "1";
  for (const Value& refused : {too_short, too_long, too_big, negative, fraction, text}) {
    EXPECT_FALSE(call(pelko_google_attempt, json::write({{"bytes", refused}}))) << refused;
  }
  EXPECT_FALSE(call(pelko_google_attempt, "{}"));
}

TEST(Uninstall, PublishesTheKindsAndTheirActions) {
  const Value kinds = call_json(pelko_uninstall_kinds, "ignored");
  // An assertion that stops the test, because index 10 below exists only if there are 11 kinds.
  ASSERT_EQ(kinds["kinds"].size(), 11u);
  EXPECT_EQ(kinds["kinds"][0], (Value{{"action", "remove"}, {"kind", "settings"}, {"why", "наше рабочее: человек их не создавал"}}));
  EXPECT_EQ(kinds["kinds"][10]["kind"], "intelligenceModels");
  // A null request gives the same list as the text sent above, so the request is ignored.
  EXPECT_EQ(call(pelko_uninstall_kinds, nullptr), json::write(kinds));
  EXPECT_EQ(call(pelko_uninstall_action, R"({"kind":"history"})"), R"({"action":"keep"})");
  EXPECT_EQ(call(pelko_uninstall_action, R"({"kind":"recognitionModels"})"), R"({"action":"ask"})");
  EXPECT_EQ(call(pelko_uninstall_action, R"({"kind":"installKey"})"), R"({"action":"keep"})");
  // Kinds match by exact name, in case and in plural. An unknown kind is refused instead of
  // falling back to some action, so a misspelt name cannot lead to a removal.
  for (const char* request : {R"({"kind":"History"})", R"({"kind":"recognitionModel"})", R"({"kind":1})", "{}"}) {
    EXPECT_FALSE(call(pelko_uninstall_action, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
