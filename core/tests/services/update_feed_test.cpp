/*
 * Checks the dotted version comparison and the verification of signed update feeds. `KeyPair`,
 * `sign` and `signed_feed` build a feed that is valid under a fresh key, and the tests then alter
 * one part of the feed, the keys, the time or the current version. `verify` sends the request and
 * returns the answer as text, to be compared with `ok` or a `rejected` reason. A rejected feed
 * still gets an answer, while a request of the wrong shape gets none, and the tests keep the two
 * apart.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(UpdateCheck, ComparesDottedVersions) {
  struct Case {
    const char* request;
    const char* answer;
  };
  // The answer repeats the server's text as sent: "01.2.3" is read as 1.2.3 but returned with its
  // zero. Parts take ASCII digits only and must fit a signed 64-bit integer, so
  // 9223372036854775807 passes and the next number fails.
  const Case cases[] = {
      {R"({"currentVersion":"1.2.3","serverVersion":"1.2.10"})", R"({"result":"updateAvailable","version":"1.2.10"})"},
      {R"({"currentVersion":"1.2","serverVersion":"1.2.0"})", R"({"result":"upToDate"})"},
      {R"({"currentVersion":"1.3","serverVersion":"1.2.99"})", R"({"result":"upToDate"})"},
      {R"({"currentVersion":"1.99.99","serverVersion":"2"})", R"({"result":"updateAvailable","version":"2"})"},
      {R"({"currentVersion":"1.2.2","serverVersion":"01.2.3"})", R"({"result":"updateAvailable","version":"01.2.3"})"},
      {R"({"currentVersion":"1.2","serverVersion":"1.2.3-beta"})", R"({"result":"failed"})"},
      {R"({"currentVersion":"1.2","serverVersion":"v1.3"})", R"({"result":"failed"})"},
      {R"({"currentVersion":"1.2","serverVersion":" 1.3"})", R"({"result":"failed"})"},
      {R"({"currentVersion":"1.2","serverVersion":"1..3"})", R"({"result":"failed"})"},
      {R"({"currentVersion":"1.2","serverVersion":"1.3."})", R"({"result":"failed"})"},
      {R"({"currentVersion":"1.2","serverVersion":""})", R"({"result":"failed"})"},
      {R"({"currentVersion":"1.2","serverVersion":"١.3"})", R"({"result":"failed"})"},
      {R"({"currentVersion":"1.2","serverVersion":"9223372036854775807"})", R"({"result":"updateAvailable","version":"9223372036854775807"})"},
      {R"({"currentVersion":"1.2","serverVersion":"9223372036854775808"})", R"({"result":"failed"})"},
      {R"({"currentVersion":"1.2"})", R"({"result":"failed"})"},
      {R"({"currentVersion":"1.2","serverVersion":null})", R"({"result":"failed"})"},
      {R"({"serverVersion":"1.2"})", R"({"result":"failed"})"},
      {R"({"currentVersion":12,"serverVersion":"1.2"})", R"({"result":"failed"})"},
      {"{}", R"({"result":"failed"})"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_update_check, c.request), c.answer) << c.request;
  // A numeric server version refuses the whole request, while a numeric current version, as in the
  // table above, is answered with "failed".
  for (const char* refused : {R"({"currentVersion":"1.2","serverVersion":5})", "[]", "\"1.2\""}) {
    EXPECT_FALSE(call(pelko_update_check, refused)) << refused;
  }
}

// A key pair made for the test run only.
struct KeyPair {
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> public_key{};
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secret_key{};
  // libsodium must be initialised before keys are made. `sodium_init` returns 1 when that was done
  // earlier, as happens with a second pair, so only a negative result is a failure.
  KeyPair() {
    EXPECT_GE(sodium_init(), 0);
    crypto_sign_keypair(public_key.data(), secret_key.data());
  }
  std::string public_hex() const {
    // Two digits per byte and one place for the closing zero that `sodium_bin2hex` writes.
    char hex[2 * crypto_sign_PUBLICKEYBYTES + 1];
    sodium_bin2hex(hex, sizeof hex, public_key.data(), public_key.size());
    return hex;
  }
};

// Returns the 64-byte detached signature as 128 lower-case hex digits, the length that the
// truncation cases below cut down.
std::string sign(const KeyPair& keys, const std::string& payload) {
  std::array<unsigned char, crypto_sign_BYTES> signature{};
  crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(payload.data()), payload.size(),
                       keys.secret_key.data());
  char hex[2 * crypto_sign_BYTES + 1];
  sodium_bin2hex(hex, sizeof hex, signature.data(), signature.size());
  return hex;
}

// Starts with a digit other than 0 and contains letters, which the tampered and upper-case digest
// cases rely on.
const std::string digest = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";

// A feed over the given fields, signed by `keys` over the canonical payload as the signer writes
// it (the digest in lower case).
Value signed_feed(const KeyPair& keys, const std::string& version = "1.3.0",
                  const std::string& expires_at = "2027-01-01T00:00:00Z", const std::string& sha256 = digest) {
  // Only the signed payload gets the lower-case digest; the feed carries `sha256` as it was passed
  // in.
  std::string lower = sha256;
  // `tolower` is undefined for negative values, hence the cast through `unsigned char`.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Six fields joined by line feeds, with none at the end. Order, separators and the size as plain
  // digits must match what the verifier rebuilds, and the literals must agree with the fields
  // below, or each feed would fail as badly signed.
  const std::string payload = version + "\nstable\nhttps://content.example/setup.exe\n1048576\n" + lower + "\n" + expires_at;
  // The notes are not part of the payload, so they can change without breaking the signature.
  return {{"version", version}, {"channel", "stable"},   {"address", "https://content.example/setup.exe"},
          {"size", 1048576},    {"sha256", sha256},      {"expiresAt", expires_at},
          {"signature", sign(keys, payload)},            {"notes", "Faster start."}};
}

// `now` is a `Value` because the service takes both a date text and a number of seconds.
std::string verify(const Value& feed, const Value& public_keys, const Value& now = "2026-06-01T12:00:00Z",
                   const std::string& current = "1.2") {
  const Value request = {{"feed", feed}, {"publicKeys", public_keys}, {"currentVersion", current}, {"now", now}};
  const auto answer = call(pelko_update_feed_verify, json::write(request));
  // A refused request becomes the text "null", which equals none of the expected answers, so the
  // comparison fails visibly instead of reading an empty optional.
  return answer.value_or("null");
}

const std::string ok = R"({"ok":true,"version":"1.3.0"})";
std::string rejected(const char* reason) { return std::string(R"({"ok":false,"reason":")") + reason + "\"}"; }

TEST(UpdateFeedVerify, AcceptsAFeedSignedByOneOfTheKeys) {
  const KeyPair signer, other;
  const Value feed = signed_feed(signer);
  EXPECT_EQ(verify(feed, {signer.public_hex()}), ok);
  // One matching key is enough, wherever it stands in the list.
  EXPECT_EQ(verify(feed, {other.public_hex(), signer.public_hex()}), ok);
  EXPECT_EQ(verify(feed, {other.public_hex()}), rejected("badSignature"));

  // Hex digits are accepted in either case, for the keys as well as the signature.
  std::string upper_key = signer.public_hex(), upper_signature = feed["signature"];
  for (char& c : upper_key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (char& c : upper_signature) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  Value capitals = feed;
  capitals["signature"] = upper_signature;
  EXPECT_EQ(verify(capitals, {upper_key}), ok);

  Value notes_changed = feed;
  notes_changed["notes"] = "Something else.";
  EXPECT_EQ(verify(notes_changed, {signer.public_hex()}), ok);
  // This time falls in May 2026, before the feed's expiry at the start of 2027.
  EXPECT_EQ(verify(feed, {signer.public_hex()}, 1780000000), ok);  // Unix seconds
}

// Separates "malformed", where a field cannot be read, from "badSignature", where all fields read
// well but the signed content differs.
TEST(UpdateFeedVerify, RejectsTamperedTruncatedAndMalformedFeeds) {
  const KeyPair signer, other;
  const Value keys = {signer.public_hex()};
  const Value feed = signed_feed(signer);
  const std::string signature = feed["signature"];
  struct Case {
    const char* name;
    const char* key;
    Value value;  // null removes the key
    std::string answer;
  };
  // Of the 128 signature digits, 127 leave half a byte, 126 give whole bytes but one too few, and
  // 130 one too many. The size must be a whole number: 1048576.0 is malformed although its value
  // is equal. The digest in capitals passes because the payload uses its lower-case form.
  const Case cases[] = {
      {"tampered address", "address", "https://elsewhere.example/setup.exe", rejected("badSignature")},
      {"tampered size", "size", 1048577, rejected("badSignature")},
      {"tampered digest", "sha256", "0" + digest.substr(1), rejected("badSignature")},
      {"digest in another case", "sha256", "9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08", ok},
      {"truncated signature", "signature", signature.substr(0, 127), rejected("malformed")},
      {"shortened signature", "signature", signature.substr(0, 126), rejected("malformed")},
      {"lengthened signature", "signature", signature + "00", rejected("malformed")},
      {"signature not hex", "signature", "g" + signature.substr(1), rejected("malformed")},
      {"signature missing", "signature", nullptr, rejected("malformed")},
      {"short digest", "sha256", digest.substr(1), rejected("malformed")},
      {"long digest", "sha256", digest + "0", rejected("malformed")},
      {"fractional size", "size", 1048576.0, rejected("malformed")},
      {"negative size", "size", -1, rejected("malformed")},
      {"text size", "size", "1048576", rejected("malformed")},
      {"empty channel", "channel", "", rejected("malformed")},
      {"empty address", "address", "", rejected("malformed")},
      {"expiry missing", "expiresAt", nullptr, rejected("malformed")},
      {"version missing", "version", nullptr, rejected("malformed")},
  };
  for (const auto& c : cases) {
    // A fresh copy for each row, so that one change does not carry over into the next.
    Value changed = feed;
    if (c.value.is_null()) changed.erase(c.key);
    else changed[c.key] = c.value;
    EXPECT_EQ(verify(changed, keys), c.answer) << c.name;
  }
  EXPECT_EQ(verify(feed, Value::array()), rejected("malformed"));
  // One unreadable key spoils the list, even though the signer's own key follows it.
  EXPECT_EQ(verify(feed, {"zz" + signer.public_hex().substr(2), signer.public_hex()}), rejected("malformed"));
  // Dropping two digits leaves valid hex that is one byte too short for a key.
  EXPECT_EQ(verify(feed, {signer.public_hex().substr(2)}), rejected("malformed"));
  EXPECT_EQ(verify(feed, {5}), rejected("malformed"));
  // A bad signature wins over an expired, older feed.
  EXPECT_EQ(verify(feed, {other.public_hex()}, "2030-01-01T00:00:00Z", "9.0"), rejected("badSignature"));
}

TEST(UpdateFeedVerify, JudgesExpiryAndVersionAfterTheSignature) {
  const KeyPair signer;
  const Value keys = {signer.public_hex()};
  struct Case {
    const char* name;
    // Signed with its own version and expiry, so the signature holds and the answer depends on the
    // dates and versions alone.
    Value feed;
    Value now;
    std::string current;
    std::string answer;
  };
  // The feed is valid strictly before its expiry, so equality is already expired. Offsets are
  // applied before comparing: 02:00 at +02:00 and 22:00 the day before at -02:00 are both midnight
  // UTC. February 29 exists in 2028 but not in 2026. Version 1.2.0 equals 1.2 and is not newer.
  const Case cases[] = {
      {"now at the expiry", signed_feed(signer), "2027-01-01T00:00:00Z", "1.2", rejected("expired")},
      {"a second before", signed_feed(signer), "2026-12-31T23:59:59Z", "1.2", ok},
      {"a fraction before", signed_feed(signer), "2026-12-31T23:59:59.999Z", "1.2", ok},
      {"offset expiry", signed_feed(signer, "1.3.0", "2026-01-01T02:00:00+02:00"), "2026-01-01T00:00:00Z", "1.2",
       rejected("expired")},
      {"offset expiry, a second before", signed_feed(signer, "1.3.0", "2026-01-01T02:00:00+02:00"),
       "2025-12-31T23:59:59Z", "1.2", ok},
      {"negative offset", signed_feed(signer, "1.3.0", "2025-12-31T22:00:00-02:00"), "2025-12-31T23:59:59Z", "1.2", ok},
      {"no leap day", signed_feed(signer, "1.3.0", "2026-02-29T00:00:00Z"), "2026-01-01T00:00:00Z", "1.2",
       rejected("malformed")},
      {"leap day", signed_feed(signer, "1.3.0", "2028-02-29T00:00:00Z"), "2026-01-01T00:00:00Z", "1.2", ok},
      {"no zone", signed_feed(signer, "1.3.0", "2027-01-01T00:00:00"), "2026-01-01T00:00:00Z", "1.2",
       rejected("malformed")},
      {"lower-case t", signed_feed(signer, "1.3.0", "2027-01-01t00:00:00Z"), "2026-01-01T00:00:00Z", "1.2",
       rejected("malformed")},
      {"hour 24", signed_feed(signer, "1.3.0", "2027-01-01T24:00:00Z"), "2026-01-01T00:00:00Z", "1.2",
       rejected("malformed")},
      {"point without digits", signed_feed(signer, "1.3.0", "2027-01-01T00:00:00.Z"), "2026-01-01T00:00:00Z", "1.2",
       rejected("malformed")},
      {"now unreadable", signed_feed(signer), "2026-06-01 12:00:00Z", "1.2", rejected("malformed")},
      {"now a truth value", signed_feed(signer), true, "1.2", rejected("malformed")},
      {"same version", signed_feed(signer), "2026-06-01T12:00:00Z", "1.3.0", rejected("notNewer")},
      {"trailing zero", signed_feed(signer, "1.2.0"), "2026-06-01T12:00:00Z", "1.2", rejected("notNewer")},
      {"pre-release version", signed_feed(signer, "1.2.3-beta"), "2026-06-01T12:00:00Z", "1.2", rejected("malformed")},
      {"current unreadable", signed_feed(signer), "2026-06-01T12:00:00Z", "v1.2", rejected("malformed")},
  };
  for (const auto& c : cases) EXPECT_EQ(verify(c.feed, keys, c.now, c.current), c.answer) << c.name;
}

// These requests get no answer, unlike a bad field inside the feed. The line is fine: a missing
// `now` is refused here, while a `now` of true is answered as malformed above.
TEST(UpdateFeedVerify, RefusesRequestsOfTheWrongShape) {
  const KeyPair signer;
  const Value feed = signed_feed(signer);
  for (const Value& request : {
           Value{{"feed", "text"}, {"publicKeys", {signer.public_hex()}}, {"currentVersion", "1.2"}, {"now", 0}},
           Value{{"feed", feed}, {"publicKeys", {signer.public_hex()}}, {"currentVersion", "1.2"}},
           Value{{"feed", feed}, {"publicKeys", signer.public_hex()}, {"currentVersion", "1.2"}, {"now", 0}},
           Value{{"feed", feed}, {"publicKeys", {signer.public_hex()}}, {"currentVersion", 1}, {"now", 0}},
           Value::array(),
       }) {
    EXPECT_FALSE(call(pelko_update_feed_verify, json::write(request))) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
