/*
 * Checks which words may be released early when a speaker pauses. A request holds newly stable
 * words, words released earlier, the confirmed and newest texts, and sample positions of word
 * starts and silences. Stable words are first matched against those already released, then the
 * unconfirmed tail is searched for words before a silence. The answer gives the words to append
 * and the counts to carry on with.
 */
#include <gtest/gtest.h>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

Value release(const Value& request) { return call_json(pelko_secretary_pause_release, request); }

// The window of a speaker who paused after "thank you".
const Value paused = {{"confirmed", "dear john"},
                      {"latest", "dear john thank you for"},
                      {"wordStarts", {0, 4000, 9000, 13000, 16000}},
                      {"silences", {15000}},
                      {"windowSamples", 20000},
                      {"sampleRate", 16000}};

// Works on a copy, so the shared window stays unchanged between rows. A given key replaces the old
// value whole, which is how a row can shorten wordStarts.
Value paused_with(const Value& extra) {
  Value request = paused;
  request.update(extra);
  return request;
}

TEST(SecretaryPauseRelease, ReleasesStableAndPausedWords) {
  struct Case {
    const char* name;
    Value request;
    Value append;
    std::uint64_t released, revisions, released_now;
  };
  // In the base window "thank" and "you" start at 9000 and 13000, before the silence at 15000,
  // while "for" starts at 16000 and waits. "released" counts words sent ahead of the stable text
  // and "releasedNow" those added by this call: with "you" still ahead and "for" new, they are 2
  // and 1. A released word that the stable text spells differently is not appended again but
  // counts as a revision.
  const Case cases[] = {
      {"nothing given", Value::object(), Value::array(), 0, 0, 0},
      {"stable words", {{"grown", {"Dear", "John,"}}}, {"Dear", "John,"}, 0, 0, 0},
      {"words before the pause", paused, {"thank", "you"}, 2, 0, 2},
      {"stable text catches up",
       {{"released", {"thank", "you"}}, {"grown", {"thank", "you", "for", "the", "letter"}}},
       {"for", "the", "letter"}, 0, 0, 0},
      {"stable text heard a released word differently",
       {{"released", {"thank", "you"}}, {"grown", {"thanks", "you", "for"}}}, {"for"}, 0, 1, 0},
      {"stable text still behind", {{"released", {"thank", "you"}}, {"grown", {"Thank"}}}, Value::array(), 1, 0, 0},
      {"still behind, the tail goes on after the released word",
       paused_with({{"released", {"thank", "you"}}, {"grown", {"thank"}}, {"confirmed", "dear john thank"},
                    {"silences", {17700}}}),
       {"for"}, 2, 0, 1},
      {"still behind, the tail heard the released word differently",
       paused_with({{"released", {"thank", "you"}}, {"grown", {"thank"}}, {"confirmed", "dear john thank"},
                    {"latest", "dear john thank yo for"}, {"silences", {17700}}}),
       Value::array(), 1, 0, 0},
      {"a word start short of one", paused_with({{"wordStarts", {0, 4000, 9000, 13000}}}), Value::array(), 0, 0, 0},
      {"the newest parse lost the confirmed words", paused_with({{"latest", "dear jim thank you for"}}),
       Value::array(), 0, 0, 0},
      {"a silence past the window", paused_with({{"silences", {25000}}}), Value::array(), 0, 0, 0},
      {"a silence at sample 0 only", paused_with({{"silences", {0}}}), Value::array(), 0, 0, 0},
      {"a lower sample rate pads less", paused_with({{"sampleRate", 8000}, {"silences", {16800}}}),
       {"thank", "you", "for"}, 3, 0, 3},
      {"starts near the largest sample do not wrap",
       paused_with({{"wordStarts", {0, 4000, 9000, 18446744073709551615u, 16000}}}), {"thank"}, 1, 0, 1},
  };
  // If the newest parse does not begin with the confirmed words, or continues differently from a
  // word already released, nothing more goes out. The same holds when words and starts differ in
  // number. A start at the largest 64-bit value must stop the release at that word; a sum that
  // wrapped to a small number would let it through.
  for (const auto& c : cases) {
    const Value answer = release(c.request);
    EXPECT_EQ(answer["append"], c.append) << c.name;
    EXPECT_EQ(answer["released"], c.released) << c.name;
    EXPECT_EQ(answer["revisions"], c.revisions) << c.name;
    EXPECT_EQ(answer["releasedNow"], c.released_now) << c.name;
  }
}

TEST(SecretaryPauseRelease, RefusesKeysOfAnotherKindAndARateNotAboveZero) {
  // Sample positions must be whole and not negative, and the rate must be above zero. An empty
  // request is valid, so each refusal here comes from the one bad key.
  for (const char* request : {R"({"grown":"a"})", R"({"released":["a",1]})", R"({"confirmed":1})",
                              R"({"latest":[]})", R"({"wordStarts":[-1]})", R"({"silences":[1.5]})",
                              R"({"windowSamples":-1})", R"({"sampleRate":0})", R"({"sampleRate":-16000})",
                              R"({"sampleRate":"16000"})"}) {
    EXPECT_FALSE(call(pelko_secretary_pause_release, request)) << request;
  }
  // Null stands for a missing key, even for the sample rate, so this equals the answer to an empty
  // request.
  EXPECT_EQ(call(pelko_secretary_pause_release,
                 R"({"grown":null,"released":null,"confirmed":null,"latest":null,"wordStarts":null,"silences":null,"windowSamples":null,"sampleRate":null})"),
            R"({"append":[],"released":0,"releasedNow":0,"revisions":0})");
}

}  // namespace
}  // namespace pelko::testing
