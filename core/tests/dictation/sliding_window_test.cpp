/*
 * Exercises the sliding window that turns repeated parses of the same speech into confirmed text.
 * Confirm compares the word keys of the latest parses and moves the agreed head into the confirmed
 * text, optionally correcting parse heads first. Roll decides where an overlong window is cut and
 * how many confirmed words are frozen and taken off the parses. The word helpers are tested
 * directly, the two operations through their JSON entry points, where a malformed request yields
 * no answer.
 */
#include <gtest/gtest.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>

#include <string>

#include "entry_call.h"
#include "json/reader.h"
#include "dictation/sliding_window/words.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::testing {
namespace {

using json::Value;

Value confirm(const Value& request) { return call_json(pelko_sliding_window_confirm, request); }

// Ordered oldest to newest. All three agree on the keys hello, world, again; "and" is missing from
// the first, so it stays volatile.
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
  // Agreement needs one parse more than stableRounds, which is 2 by default: two parses confirm
  // nothing new, and with stableRounds 1 only "a b c" and "a b d" are compared, giving "a b".
  // Words already confirmed keep their old spelling and new ones are copied from the newest parse,
  // hence "Hello world Again" without the full stop. Marks standing alone have an empty key, so a
  // dash, dots and "!" agree with each other.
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
    // Without alignConfirmedHead the parses must come back exactly as sent, spacing included.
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
  // The optional keys accept null as if they were absent; parses, in the list above, does not.
  EXPECT_TRUE(call(pelko_sliding_window_confirm, R"({"parses":[],"confirmed":null,"frozen":null,"alignConfirmedHead":null})"));
}

TEST(SlidingWindowWords, KeysStripNonAlphanumericEndsAndLowerCaseFully) {
  struct Case {
    const char* word;
    const char* key;
  };
  // Only the ends are stripped, so the apostrophe in "can't" survives and "..." becomes an empty
  // key. Lower-casing may lengthen a word: İ turns into i plus a combining dot. Number characters
  // such as ¾, Ⅻ and ٣ count as alphanumeric and are not stripped.
  const Case cases[] = {
      {"Hello,", "hello"}, {"\"WORD\"", "word"}, {"can't", "can't"}, {"...", ""}, {"«Слово»", "слово"},
      {"ΟΔΟΣ", "οδος"},  // final sigma
      {"İ", "i\xCC\x87"}, {"Straße!", "straße"}, {"¾", "¾"}, {"Ⅻ.", "ⅻ"}, {"(٣)", "٣"},
  };
  for (const auto& c : cases) EXPECT_EQ(sliding_window::word_key(c.word), c.key) << c.word;
  // Only the space separates words here; a tab or line break stays inside its word.
  EXPECT_EQ(sliding_window::split_words("  a  b\tc\nd "), (std::vector<std::string_view>{"a", "b\tc\nd"}));
}

// Keys take a per-character shortcut; it must agree with the whole-text full lower-casing for
// every alphanumeric character, standing alone and inside a word.
TEST(SlidingWindowWords, KeysAgreeWithTheFullLowerCasingForEveryCharacter) {
  for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
    // Surrogates are not characters and have no valid UTF-8 form. Characters that are not
    // alphanumeric are left out, as the shortcut is only promised for alphanumeric ones.
    if ((c >= 0xD800 && c <= 0xDFFF) || !text::is_alphanumeric(c)) continue;
    // Letters on both sides keep the tested character away from the ends, where stripping happens,
    // and give it a fixed context: a capital sigma followed by y takes its ordinary form, not the
    // final one.
    std::string word = "x";
    text::append_utf8(word, c);
    word += "y";
    std::string expected;
    icu::StringByteSink<std::string> sink(&expected);
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8ToLower("", 0, word, sink, nullptr, status);
    // ASSERT rather than EXPECT, so a broken shortcut stops at the first differing character
    // instead of reporting thousands.
    ASSERT_EQ(sliding_window::word_key(word), expected) << std::hex << static_cast<std::uint32_t>(c);
  }
}

// Builds a confirm request with head correction switched on. A null frozen leaves the key out of
// the request.
Value aligned(const Value& parses, const char* confirmed, const char* frozen = nullptr) {
  Value request = {{"parses", parses}, {"confirmed", confirmed}, {"alignConfirmedHead", true}};
  if (frozen) request["frozen"] = frozen;
  return confirm(request);
}

TEST(SlidingWindowHead, ACorroboratedDroppedWordIsPutBack) {
  // The oldest parse lost "we"; the other two begin with the confirmed text and share its
  // following words, so "we" is restored. Agreement is then computed on the corrected parses,
  // which confirms five words. Both counts stay 0 because the newest parse was not changed; the
  // next two tests change the newest one and do get counts.
  const Value answer = aligned({"will meet at noon today", "we will meet at noon", "we will meet at noon today"},
                               "we will meet");
  EXPECT_EQ(answer["parses"], Value({"we will meet at noon today", "we will meet at noon", "we will meet at noon today"}));
  EXPECT_EQ(answer["prependedWords"], 0);
  EXPECT_EQ(answer["removedWords"], 0);
  EXPECT_EQ(answer["confirmed"], "we will meet at noon");
  EXPECT_EQ(answer["volatile"], "today");
}

TEST(SlidingWindowHead, ARepeatedFrozenTailIsDroppedAndCounted) {
  // The newest parse starts with "so", which already ends the frozen text "okay so". Dropping it
  // leaves the confirmed head "the plan is", which the older parse backs up.
  const Value answer = aligned({"the plan is simple enough", "so the plan is simple"}, "the plan is", "okay so");
  EXPECT_EQ(answer["parses"], Value({"the plan is simple enough", "the plan is simple"}));
  EXPECT_EQ(answer["prependedWords"], 0);
  EXPECT_EQ(answer["removedWords"], 1);
}

TEST(SlidingWindowHead, AChangedHeadOfTheNewestParseIsReplaced) {
  // "he" is removed and "we" put in its place, so a replacement counts once in each total.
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
  // The pairs below are words put back and words removed for "b x x q r". The second parse
  // supports one result and the newest supports the other, so neither is chosen. The last row
  // repeats the frozen-tail situation from above without the second parse that backed the
  // correction there.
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

TEST(SlidingWindowHead, ReJoinsEveryParseButOnlyWhenAligning) {
  // Aligning splits and re-joins the words with single spaces even when there is no confirmed text
  // to align to.
  const Value parses = {"  a   b ", "a b"};
  EXPECT_EQ(aligned(parses, "")["parses"], Value({"a b", "a b"}));
  EXPECT_EQ(confirm({{"parses", parses}})["parses"], parses);
}

Value roll(const Value& request) { return call_json(pelko_sliding_window_roll, request); }

TEST(SlidingWindowRoll, CutsInASilenceAndFreezesConfirmedWords) {
  const Value long_window = {{"windowSamples", 100000}, {"limitSamples", 64000}};
  // Copies the long window, which is past its limit, and overlays the keys of one case.
  const auto with = [&](Value extra) {
    Value request = long_window;
    request.update(extra);
    return request;
  };
  const Value eight_and_two = with({{"confirmedWords", 8}, {"volatileWords", 2}});
  struct Case {
    const char* name;
    Value request;
    const char* reason;
    std::uint64_t cut, freeze;
  };
  // With known starts, 5 confirmed words freeze 3 and the cut is the start of the fourth, 24000.
  // Without them time is shared evenly: 8 confirmed and 2 volatile words over 100000 samples make
  // 10000 each, so the estimate is 6 words at 60000 and the confirmed words end at 80000. A
  // silence up to the estimate is preferred, then one before 80000, and 90000 is too late. A
  // silence at 2000, with 5000 samples a word, is 0.4 of a word and freezes nothing.
  const Case cases[] = {
      {"not past the limit", {{"windowSamples", 64000}, {"limitSamples", 64000}, {"confirmedWords", 5}}, "belowLimit", 0, 0},
      {"no words: the last silence in the window",
       {{"windowSamples", 64000}, {"limitSamples", 48000}, {"confirmedWords", 0}, {"silences", {0, 500, 12000, 70000}}},
       "rolls", 12000, 0},
      {"no words but volatile ones",
       {{"windowSamples", 64000}, {"limitSamples", 48000}, {"confirmedWords", 0}, {"volatileWords", 3}, {"silences", {12000}}},
       "notEnoughConfirmed", 0, 0},
      {"no words and a silence only at 0",
       {{"windowSamples", 64000}, {"limitSamples", 48000}, {"confirmedWords", 0}, {"silences", {0}}},
       "notEnoughConfirmed", 0, 0},
      {"known starts: the last two confirmed words stay",
       with({{"confirmedWords", 5}, {"wordStarts", {0, 8000, 16000, 24000, 32000}}}), "rolls", 24000, 3},
      {"known starts of two words", with({{"confirmedWords", 2}, {"wordStarts", {0, 8000}}}), "notEnoughConfirmed", 0, 0},
      {"known start at sample 0", with({{"confirmedWords", 3}, {"wordStarts", {0, 0, 9}}}), "notEnoughConfirmed", 0, 0},
      {"a silence before the estimate", with({{"confirmedWords", 8}, {"volatileWords", 2}, {"silences", {50000, 70000}}}),
       "rolls", 50000, 5},
      {"a silence between the estimates", with({{"confirmedWords", 8}, {"volatileWords", 2}, {"silences", {70000}}}),
       "rolls", 70000, 7},
      {"a silence past the confirmed words", with({{"confirmedWords", 8}, {"volatileWords", 2}, {"silences", {90000}}}),
       "noSilenceBoundary", 0, 0},
      {"no silences: the estimate itself", eight_and_two, "rolls", 60000, 6},
      {"too few known starts fall back to the estimate",
       with({{"confirmedWords", 8}, {"volatileWords", 2}, {"wordStarts", {0, 1}}}), "rolls", 60000, 6},
      {"one confirmed word", with({{"confirmedWords", 1}}), "notEnoughConfirmed", 0, 0},
      {"a freeze that rounds to nothing",
       with({{"confirmedWords", 2}, {"volatileWords", 18}, {"silences", {2000}}}), "noSilenceBoundary", 0, 0},
      {"an estimate that truncates to nothing",
       {{"windowSamples", 3}, {"limitSamples", 1}, {"confirmedWords", 2}, {"volatileWords", 18}}, "notEnoughConfirmed", 0, 0},
  };
  for (const auto& c : cases) {
    const Value answer = roll(c.request);
    EXPECT_EQ(answer["reason"], c.reason) << c.name;
    // A cut of 0 stands for no roll, so the table needs no separate column for it.
    EXPECT_EQ(answer["rolls"], c.cut != 0) << c.name;
    EXPECT_EQ(answer["cutSamples"], c.cut) << c.name;
    EXPECT_EQ(answer["freezeWords"], c.freeze) << c.name;
  }
}

TEST(SlidingWindowRoll, TakesTheFrozenWordsOffEveryParse) {
  // Five words with known starts freeze three, as in the table above. Three words then go from the
  // front of each parse: one with only two words becomes empty, and "d e" remains of the last.
  const Value request = {{"windowSamples", 100000}, {"limitSamples", 64000}, {"confirmedWords", 5},
                         {"wordStarts", {0, 8000, 16000, 24000, 32000}},
                         {"parses", {"one two", "one  two three four", " a b c d e "}}};
  EXPECT_EQ(roll(request)["parses"], Value({"", "four", "d e"}));
  // The window equals its limit, so nothing rolls, yet the parses are still re-joined with single
  // spaces.
  EXPECT_EQ(roll({{"windowSamples", 1}, {"limitSamples", 1}, {"confirmedWords", 0}, {"parses", {" a  b "}}})["parses"],
            Value({"a b"}));
}

TEST(SlidingWindowRoll, RefusesKeysOfAnotherKind) {
  // Null is refused for silences, while the request after the loop shows that it is accepted for
  // volatileWords.
  for (const char* request : {R"({"limitSamples":1,"confirmedWords":0})",
                              R"({"windowSamples":1.0,"limitSamples":1,"confirmedWords":0})",
                              R"({"windowSamples":1,"limitSamples":1,"confirmedWords":-1})",
                              R"({"windowSamples":1,"limitSamples":1,"confirmedWords":0,"volatileWords":"2"})",
                              R"({"windowSamples":1,"limitSamples":1,"confirmedWords":0,"silences":null})",
                              R"({"windowSamples":1,"limitSamples":1,"confirmedWords":0,"wordStarts":[1,-2]})",
                              R"({"windowSamples":1,"limitSamples":1,"confirmedWords":0,"parses":["a",1]})"}) {
    EXPECT_FALSE(call(pelko_sliding_window_roll, request)) << request;
  }
  EXPECT_TRUE(call(pelko_sliding_window_roll, R"({"windowSamples":1,"limitSamples":1,"confirmedWords":0,"volatileWords":null})"));
}

}  // namespace
}  // namespace pelko::testing
