/*
 * Checks how a bug report is bound to its proof: the digests of the report, the audio and the
 * screenshots become an ordered list, which is also joined into the message text. One helper
 * builds a valid request, and each case replaces fields in it, so a differing result comes from
 * the case alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// Digests are 64 hexadecimal digits. Three different letters make a swapped position visible.
const std::string report(64, 'a');
const std::string audio(64, 'b');
const std::string shot(64, 'c');

Value request(const Value& extra) {
  Value value = {{"projectId", "aud"}, {"nonce", "n"}, {"reportSha256", report}, {"audioSha256", nullptr},
                 {"screenshotSha256", Value::array()}};
  // Fields in extra replace the defaults. A null is stored as null and does not remove the key.
  value.update(extra);
  return value;
}

TEST(BugReportProofBinding, SignsTheReportAudioAndScreenshotLinesInOrder) {
  // The audio keeps its second place even when empty, so a screenshot digest can never be taken
  // for the audio.
  const struct {
    const char* name;
    Value extra;
    Value binding;
  } cases[] = {
      {"no audio leaves an empty second line", Value::object(), {report, ""}},
      {"audio is the second line", {{"audioSha256", audio}}, {report, audio}},
      {"an empty audio digest is no audio", {{"audioSha256", ""}}, {report, ""}},
      {"three screenshots make five lines", {{"screenshotSha256", {shot, shot, shot}}}, {report, "", shot, shot, shot}},
      {"digests are lower-cased", {{"reportSha256", std::string(64, 'A')}, {"audioSha256", std::string(64, 'F')}},
       {report, std::string(64, 'f')}},
  };
  for (const auto& c : cases) {
    const Value answer = call_json(pelko_bug_report_proof_binding, request(c.extra));
    EXPECT_EQ(answer["binding"], c.binding) << c.name;
    EXPECT_EQ(answer["purpose"], "bug-report") << c.name;
  }
}

TEST(BugReportProofBinding, MessageIsTheTaggedNulSeparatedProofText) {
  const Value answer = call_json(pelko_bug_report_proof_binding,
                                 request({{"audioSha256", audio}, {"screenshotSha256", {shot}}}));
  // The separators are added as single chars, since a NUL inside a literal would end the text
  // there.
  const std::string expected = std::string("pelkovox-proof-1") + '\0' + "aud" + '\0' + "bug-report" + '\0' + "n" + '\0' +
                               report + '\0' + audio + '\0' + shot;
  EXPECT_EQ(answer["message"].get<std::string>(), expected);
  // Without audio the message ends in a separator, followed by the empty audio entry.
  const Value silent = call_json(pelko_bug_report_proof_binding, request(Value::object()));
  EXPECT_EQ(silent["message"].get<std::string>(),
            std::string("pelkovox-proof-1") + '\0' + "aud" + '\0' + "bug-report" + '\0' + "n" + '\0' + report + '\0');
}

TEST(BugReportProofBinding, RefusesWhatCannotBeSigned) {
  // Each case breaks one rule. The screenshot digest ending in g has the right length, so only the
  // check of its digits can refuse it; four screenshots are one above the limit.
  const struct {
    const char* name;
    Value extra;
  } cases[] = {
      {"empty project", {{"projectId", ""}}},
      {"empty nonce", {{"nonce", ""}}},
      {"missing nonce", {{"nonce", nullptr}}},
      {"short report digest", {{"reportSha256", std::string(63, 'a')}}},
      {"long audio digest", {{"audioSha256", std::string(65, 'a')}}},
      {"non-hexadecimal screenshot digest", {{"screenshotSha256", {std::string(63, 'a') + "g"}}}},
      {"four screenshots", {{"screenshotSha256", {shot, shot, shot, shot}}}},
      {"screenshots not texts", {{"screenshotSha256", {1}}}},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(call(pelko_bug_report_proof_binding, json::write(request(c.extra))).has_value()) << c.name;
  }
}

}  // namespace
}  // namespace pelko::testing
