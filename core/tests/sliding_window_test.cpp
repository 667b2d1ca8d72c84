/*
 * Drives the sliding-window confirmation through its JSON entry point and compares the answers
 * with expected texts, word counts and parses. Requests go through confirm; the head-correction
 * tests mostly use aligned, which adds the alignment flag and then calls confirm. The word tests
 * skip the JSON and call word_key and split_words directly. The tests share only constant data, so
 * they can run in any order.
 */
#include <gtest/gtest.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>

#include <string>

#include "entry_call.h"
#include "json/reader.h"
#include "sliding_window/words.h"
#include "text/utf8.h"

namespace pelko::testing {
namespace {

using json::Value;

// A refused call is recorded as a non-fatal failure with its request, and a null value is returned
// so that an empty optional is not dereferenced.
Value confirm(const Value& request) {
  const auto answer = call(pelko_sliding_window_confirm, request.dump());
  EXPECT_TRUE(answer) << request.dump();
  return answer ? *json::parse(*answer) : Value();
}

// The first parse ends after three words, which limits the shared head to "hello world again"
// although the later two also agree on "and".
const Value three_parses = {"Hello world again", "hello, world again and", "Hello world. Again and more"};

TEST(SlidingWindowConfirm, AnEmptyParseListConfirmsNothing) {
  EXPECT_EQ(call(pelko_sliding_window_confirm, R"({"parses":[]})"),
            R"({"confirmed":"","confirmedWords":0,"parses":[],"prependedWords":0,"removedWords":0,"volatile":""})");
}

TEST(SlidingWindowConfirm, TakesTheAgreedHeadFromTheNewestParse) {
  struct Case {
    const char* name;
    Value request;
    const char* confirmed;
    std::uint64_t words;
    const char* volatile_text;
  };
  // By default the newest parse and the two before it must agree, so two parses confirm nothing
  // new; with one stable round the last two suffice and "x y z" is ignored. Confirmed words are
  // skipped by count, not by comparison: "x" is one word, so "a b" leaves "b" volatile. New words
  // follow one added space and the old text stays as it was, so "Hello world" gains "Again"
  // without the newest parse's full stop.
  const Case cases[] = {
      {"keys agree on three words", {{"parses", three_parses}}, "Hello world. Again", 3, "and more"},
      {"appends after the confirmed words",
       {{"parses", three_parses}, {"confirmed", "Hello world"}}, "Hello world Again", 3, "and more"},
      {"two parses are too few", {{"parses", {"a b", "a b"}}, {"confirmed", "x"}}, "x", 1, "b"},
      {"zero stable rounds take the newest whole",
       {{"parses", {"one", "two words"}}, {"stableRounds", 0}}, "two words", 2, ""},
      {"confirmed longer than the newest parse",
       {{"parses", {"a b", "a b", "a b"}}, {"confirmed", "a b c d"}}, "a b c d", 4, ""},
      {"blank confirmed text still gets a space",
       {{"parses", {"a b", "a b", "a b"}}, {"confirmed", "  "}}, "   a b", 2, ""},
      {"null stable rounds count as two",
       {{"parses", {"a", "a"}}, {"stableRounds", nullptr}}, "", 0, "a"},
      {"case and surrounding punctuation do not matter",
       {{"parses", {"Word, next", "word next", "\"WORD\" next"}}}, "\"WORD\" next", 2, ""},
      {"an apostrophe inside a word does",
       {{"parses", {"can't go", "cant go", "can't go"}}}, "", 0, "can't go"},
      {"stable rounds one",
       {{"parses", {"x y z", "a b c", "a b d"}}, {"stableRounds", 1}}, "a b", 2, "d"},
      {"punctuation-only words agree",
       {{"parses", {"— a", "... b", "! c"}}}, "!", 1, "c"},
  };
  for (const auto& c : cases) {
    const Value answer = confirm(c.request);
    EXPECT_EQ(answer["confirmed"], c.confirmed) << c.name;
    EXPECT_EQ(answer["confirmedWords"], c.words) << c.name;
    EXPECT_EQ(answer["volatile"], c.volatile_text) << c.name;
    EXPECT_EQ(answer["parses"], c.request["parses"]) << c.name << ": parses come back unchanged";
  }
}

TEST(SlidingWindowConfirm, RefusesKeysOfAnotherKind) {
  for (const char* request : {R"({"parses":"a"})", R"({"parses":null})", R"({"parses":["a",1]})",
                              R"({"parses":[],"stableRounds":2.0})", R"({"parses":[],"stableRounds":-1})",
                              R"({"parses":[],"confirmed":1})", R"({"parses":[],"frozen":[]})",
                              R"({"parses":[],"alignConfirmedHead":1})"}) {
    EXPECT_FALSE(call(pelko_sliding_window_confirm, request)) << request;
  }
  // Null counts as absent for these optional keys, while the parses list is refused when null.
  EXPECT_TRUE(call(pelko_sliding_window_confirm, R"({"parses":[],"confirmed":null,"frozen":null,"alignConfirmedHead":null})"));
}

TEST(SlidingWindowWords, KeysStripNonAlphanumericEndsAndLowerCaseFully) {
  struct Case {
    const char* word;
    const char* key;
  };
  // Only the ends are stripped, so "can't" keeps its apostrophe, and numeric characters such as
  // "¾" survive. Punctuation alone gives an empty key, which is why "—", "..." and "!" agree in
  // the confirmation cases.
  const Case cases[] = {
      {"Hello,", "hello"}, {"\"WORD\"", "word"}, {"can't", "can't"}, {"...", ""}, {"«Слово»", "слово"},
      {"ΟΔΟΣ", "οδος"},  // final sigma
      {"İ", "i\xCC\x87"}, {"Straße!", "straße"}, {"¾", "¾"}, {"Ⅻ.", "ⅻ"}, {"(٣)", "٣"},
  };
  for (const auto& c : cases) EXPECT_EQ(sliding_window::word_key(c.word), c.key) << c.word;
  // Only spaces separate words; a tab or newline stays inside the word.
  EXPECT_EQ(sliding_window::split_words("  a  b\tc\nd "), (std::vector<std::string_view>{"a", "b\tc\nd"}));
}

// Keys take a per-character shortcut; it must agree with the whole-text full lower-casing for
// every alphanumeric character, standing alone and inside a word.
TEST(SlidingWindowWords, KeysAgreeWithTheFullLowerCasingForEveryCharacter) {
  for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
    // Surrogates are not characters and have no valid UTF-8 form.
    if ((c >= 0xD800 && c <= 0xDFFF) || !sliding_window::is_alphanumeric(c)) continue;
    // With a cased letter on both sides, a capital sigma takes its mid-word form, not the final
    // one.
    std::string word = "x";
    text::append_utf8(word, c);
    word += "y";
    std::string expected;
    icu::StringByteSink<std::string> sink(&expected);
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8ToLower("", 0, word, sink, nullptr, status);
    // Stops at the first mismatch instead of reporting up to a million; the cast prints the code
    // point as a hex number.
    ASSERT_EQ(sliding_window::word_key(word), expected) << std::hex << static_cast<std::uint32_t>(c);
  }
}

Value aligned(const Value& parses, const char* confirmed, const char* frozen = nullptr) {
  Value request = {{"parses", parses}, {"confirmed", confirmed}, {"alignConfirmedHead", true}};
  if (frozen) request["frozen"] = frozen;
  return confirm(request);
}

TEST(SlidingWindowHead, ACorroboratedDroppedWordIsPutBack) {
  const Value answer = aligned({"will meet at noon today", "we will meet at noon", "we will meet at noon today"},
                               "we will meet");
  // The oldest parse gets its "we" back, yet both counts stay 0: they describe changes to the
  // newest parse. With the head restored, the three parses share five words, so "at noon" joins
  // the confirmed text.
  EXPECT_EQ(answer["parses"], Value({"we will meet at noon today", "we will meet at noon", "we will meet at noon today"}));
  EXPECT_EQ(answer["prependedWords"], 0);
  EXPECT_EQ(answer["removedWords"], 0);
  EXPECT_EQ(answer["confirmed"], "we will meet at noon");
  EXPECT_EQ(answer["volatile"], "today");
}

TEST(SlidingWindowHead, ARepeatedFrozenTailIsDroppedAndCounted) {
  // The newest parse opens with "so", the last frozen word, and the older parse shows that the
  // text after it is the confirmed head.
  const Value answer = aligned({"the plan is simple enough", "so the plan is simple"}, "the plan is", "okay so");
  EXPECT_EQ(answer["parses"], Value({"the plan is simple enough", "the plan is simple"}));
  EXPECT_EQ(answer["prependedWords"], 0);
  EXPECT_EQ(answer["removedWords"], 1);
}

TEST(SlidingWindowHead, AChangedHeadOfTheNewestParseIsReplaced) {
  const Value answer = aligned({"we will meet at noon", "he will meet at noon today"}, "we will meet");
  EXPECT_EQ(answer["parses"][1], "we will meet at noon today");
  EXPECT_EQ(answer["prependedWords"], 1);
  EXPECT_EQ(answer["removedWords"], 1);
}

TEST(SlidingWindowHead, LeavesParsesWhereCorrectionIsDoubtful) {
  struct Case {
    const char* name;
    Value parses;
    const char* confirmed;
    const char* frozen;
  };
  // The pairs are words prepended, then words removed: (2, 1) puts "a x" in front of "x x q r".
  // Differing results leave the parse alone.
  const Case cases[] = {
      // (1, 1) and (2, 2) give "a x x q r", (2, 1) gives "a x x x q r".
      {"two corrections give different words", {"b x x q r", "a x x q r", "a x x x q"}, "a x x", nullptr},
      {"no parse begins with the confirmed text", {"will meet at noon today", "will meet at noon"}, "we will meet", nullptr},
      {"fewer than three shared words never corroborate", {"x y", "a b"}, "a", nullptr},
      {"frozen tail without corroboration", {"so the plan is simple"}, "the plan is", "okay so"},
  };
  for (const auto& c : cases) {
    const Value answer = aligned(c.parses, c.confirmed, c.frozen);
    EXPECT_EQ(answer["parses"], c.parses) << c.name;
    EXPECT_EQ(answer["prependedWords"], 0) << c.name;
    EXPECT_EQ(answer["removedWords"], 0) << c.name;
  }
}

// Aligning joins the words with single spaces even when no text is confirmed; without it the
// parses return exactly as sent.
TEST(SlidingWindowHead, ReJoinsEveryParseButOnlyWhenAligning) {
  const Value parses = {"  a   b ", "a b"};
  EXPECT_EQ(aligned(parses, "")["parses"], Value({"a b", "a b"}));
  EXPECT_EQ(confirm({{"parses", parses}})["parses"], parses);
}

}  // namespace
}  // namespace pelko::testing
