/*
 * Checks how a sentence request is read, cut into words, sent out for dictionary look-ups and
 * turned into one replacement. Most tests build a request, pass it through decide to
 * decide_sentence, and compare the JSON answer. The per-word rules behind that call are scripted
 * here: answers come from scripted_answers, and the requests handed to the decision are logged in
 * decided_requests. Both are shared state, so the fixture empties them before its tests. A request
 * that reaches the words without "known" gets back the look-ups to make; with "known", even an
 * empty list, it goes on to the decisions. The last test takes the same road through the library
 * entry with the real word rules.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "entry_call.h"
#include "json/keys.h"
#include "layout_fix_keyboards.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/sentence/confusables.h"
#include "layout_fix/sentence/decision.h"
#include "layout_fix/sentence/last_sentence.h"
#include "layout_fix/sentence/word_checks.h"
#include "layout_fix/word_shape/word_shape.h"
#include "text/code_points.h"

namespace pelko::testing {
namespace {

using json::Value;
using namespace layout_fix;

// The letter rows of both sentence_layouts on the same keys 100 onwards, capitals with Shift, space on key 49.
Value full_layout(const char* id, const char* language, std::u32string_view letters, std::u32string_view capitals) {
  // Key names are strings: a plain number for the bare key and the same number with "s" for Shift.
  Value table = {{"49", " "}};
  // The index is the physical key, so letters at the same index in two layouts share a key: index
  // 16 is "g" in the English row and "п" in the Russian one, both key 116. A new row must keep
  // this alignment and have as many capitals as letters, or the key strings scripted in the tests
  // point at other letters.
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const std::string key = std::to_string(100 + i);
    table[key] = text::to_utf8(letters.substr(i, 1));
    table[key + "s"] = text::to_utf8(capitals.substr(i, 1));
  }
  return {{"id", id}, {"language", language}, {"table", table}};
}

// Must stay above cyrillic_layouts, which copies its two elements: namespace-scope objects in one
// source file are initialised in the order they are defined.
const Value sentence_layouts = {full_layout("us", "en", U"qwertyuiop[]asdfghjkl;'zxcvbnm,.", U"QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>"),
                       full_layout("ru", "ru", U"йцукенгшщзхъфывапролджэячсмитьбю", U"ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ")};

// The per-word road as the tests script it: answers by the word's keys joined with spaces; words the
// script does not name are kept.
std::map<std::string, Value>& scripted_answers() {
  // Lives for the whole process and is returned by reference, so a test scripts an answer by plain
  // assignment. The key is the output of joined_keys, with " judge B" or the like added once a
  // judgment exists.
  static std::map<std::string, Value> answers;
  return answers;
}
std::vector<Value>& decided_requests() {
  // Holds requests in the order the decision got them. A later call may grow the vector and move
  // its elements, so references into it hold only until the next decide.
  static std::vector<Value> requests;
  return requests;
}

// For "vbh" on the English layout the result is "126 127 117". The "keys" member must be present
// and hold strings, since at() and get throw otherwise.
std::string joined_keys(const Value& request) {
  std::string joined;
  for (const auto& key : request.at("keys")) joined += (joined.empty() ? "" : " ") + key.get<std::string>();
  return joined;
}

// Words share one and the same check, which lets a test see whether repeats from several words are
// merged into one.
Value scripted_candidates(const Value& request) {
  if (joined_keys(request) == "refuse") throw json::Refused{};
  return {{"check", {{{"language", "en"}, {"word", "shared"}, }}}};
}

// The request is logged before the look-up, so words that fall back to "keep" are recorded too. A
// judgment changes the key: the same word can first answer "askJudge" and then, under its key plus
// " judge B", "replace".
Value scripted_decide(const Value& request) {
  decided_requests().push_back(request);
  std::string key = joined_keys(request);
  if (const auto judge = request.find("judge"); judge != request.end()) key += " judge " + judge->get<std::string>();
  const auto found = scripted_answers().find(key);
  return found == scripted_answers().end() ? Value{{"action", "keep"}} : found->second;
}

const WordRules rules{scripted_candidates, scripted_decide};

// The decision's answer; null where the entry would answer null.
Value decide(Value request) {
  // Only json::Refused becomes null. An exception of another type passes through and fails the
  // test, so a null here means a refusal or a null answer, not just any error.
  try {
    return decide_sentence(request, rules);
  } catch (const json::Refused&) {
    return nullptr;
  }
}

// Starts from a request that reads and lays `extra` over it key by key. A value replaces the
// default whole, without merging, and a default key can be overridden but not removed; tests that
// need "text" missing write their request out in full.
Value request_with(Value extra) {
  Value request = {{"text", "ghbdtn vbh "}, {"atStart", true}, {"active", "us"}, {"layouts", sentence_layouts}, {"pairs", {"en-ru"}}};
  for (const auto& [key, value] : extra.items()) request[key] = value;
  return request;
}

// Clears the script and the log before each test, because both outlive a test. Without this an
// answer scripted for "ghbdtn" in one test would also steer later ones, and indexes into the log
// would be off.
class LayoutFixSentence : public ::testing::Test {
 protected:
  void SetUp() override {
    scripted_answers().clear();
    decided_requests().clear();
  }
};

TEST_F(LayoutFixSentence, RequestFormsThatReadAndThatRefuse) {
  const Value keep = {{"action", "keep"}};
  const Value only = {{"transformationsOnly", true}};
  struct Case {
    Value request;
    bool reads;
  };
  // Rows that read carry transformationsOnly, which ends the call with "keep" before any word is
  // judged, so the result depends on reading alone. A request may also be an array of values by
  // position: 16 elements read, 4 or 18 refuse. Strictness differs by field: null is accepted for
  // "preferredCyrillic" but not for "fixTypos", a "lookBack" of "two" is let through, and "known"
  // must be an array though its elements may be anything. Names are case-sensitive, so "Text" is
  // an unknown key and does not stand in for "text".
  const Case cases[] = {
      {{{"text", ""}, {"atStart", true}, {"active", ""}, {"layouts", Value::array()}, {"pairs", Value::array()},
        {"transformationsOnly", true}},
       true},
      {{"", true, "", Value::array(), Value::array(), nullptr, Value::array(), Value::array(), nullptr, nullptr,
        Value::object(), nullptr, true, false, nullptr, true},
       true},
      {request_with({{"transformationsOnly", true}, {"fixTypos", nullptr}}), false},
      {request_with({{"transformationsOnly", true}, {"preferredCyrillic", nullptr}}), true},
      {request_with({{"transformationsOnly", true}, {"preferredCyrillic", 3}}), false},
      {request_with({{"transformationsOnly", true}, {"skipLayouts", nullptr}}), false},
      {request_with({{"transformationsOnly", true}, {"lookBack", "two"}, {"abbreviations", 5}}), true},
      {request_with({{"transformationsOnly", true}, {"known", Value::object()}}), false},
      {request_with({{"transformationsOnly", true}, {"known", {1, "x", nullptr}}}), true},
      {request_with({{"transformationsOnly", true}, {"judgments", {{"0", 1}}}}), false},
      {request_with({{"transformationsOnly", true}, {"keyPositions", {{"65", nullptr}}}}), false},
      {request_with({{"transformationsOnly", true}, {"Text", "x"}, {"unknown", Value::array()}}), true},
      {{{"Text", "x"}, {"atStart", true}, {"active", "us"}, {"layouts", sentence_layouts}, {"pairs", {"en-ru"}}}, false},
      {{"x", true, "us", sentence_layouts}, false},
      {Value::array({"x", true, "us", sentence_layouts, {"en-ru"}, nullptr, Value::array(), Value::array(), nullptr, nullptr,
                     Value::object(), nullptr, true, false, nullptr, true, Value::object(), 1}),
       false},
      {"text", false},
      {nullptr, false},
  };
  // A refusal shows as null and a readable request as "keep", so the two outcomes cannot be
  // confused.
  for (const auto& [request, reads] : cases) {
    EXPECT_EQ(decide(request), reads ? keep : Value(nullptr)) << request;
  }
}

TEST_F(LayoutFixSentence, SentenceStartsAndLookBack) {
  struct Case {
    const char* text;
    std::vector<WordSpan> last_sentence;  // '.' ignored
    std::size_t start;                    // '.' counted
  };
  // Spans are half open: "ab." is {0, 3}. A mark ends a sentence if white space and then another
  // word follow, so "ab?cd" stays one word and the trailing blanks of "ab! \t " open no new
  // sentence. The start is the offset right after the mark, before the space: 3 in "ab? cd", whose
  // first word starts at 4.
  const Case cases[] = {
      {"", {}, 0},
      {"ab. cd", {{0, 3}, {4, 6}}, 3},
      {"ab.cd", {{0, 5}}, 0},
      {"ab? cd", {{4, 6}}, 3},
      {"ab?cd", {{0, 5}}, 0},
      {"ab\ncd", {{3, 5}}, 3},
      {"ab cd\n", {{0, 2}, {3, 5}}, 0},
      {"ab! \t ", {{0, 3}}, 0},
  };
  for (const auto& [text, words, start] : cases) {
    EXPECT_EQ(last_sentence_words(text), words) << text;
    EXPECT_EQ(sentence_start(text, {}, Periods::counted), start) << text;
  }
  // Offset 2 is the '.' itself. Listed in the second argument it no longer ends the sentence, so
  // the start falls back from 3 to 0.
  EXPECT_EQ(sentence_start("ab. cd", {2}, Periods::counted), 0u);

  // Seven words, so that the upper limit of six spans shows as a limit and not as the end of the
  // text.
  const std::string six = "one two three four five six seven";
  struct LookBackCase {
    Value look_back;
    std::size_t spans;
  };
  // The result is one span more than the look-back, which is held between 1 and 5: 0, -3 and 0.4
  // all count as 1 and give 2 spans, 7 counts as 5 and gives 6. A fraction is not cut off: 2.5
  // counts as 3 and gives 4.
  const LookBackCase limits[] = {{0, 2}, {-3, 2}, {0.4, 2}, {2.5, 4}, {7, 6}, {2, 3}};
  for (const auto& [look_back, spans] : limits) {
    EXPECT_EQ(look_back_word_spans(six, true, look_back, {})->size(), spans) << look_back;
  }
  EXPECT_FALSE(look_back_word_spans("one two", false, Value(5), {}));  // the first word may be cut
  // The leading space proves that "one" is whole, so the same two words are now accepted although
  // the text does not begin at the start.
  EXPECT_EQ(look_back_word_spans(" one two", false, Value(5), {})->size(), 2u);
  // An empty list and no value are different answers: with a look-back the empty text simply has
  // no words, while without one the start of the sentence is still unseen.
  EXPECT_EQ(look_back_word_spans("", false, Value(1), {}), std::vector<WordSpan>{});
  EXPECT_FALSE(look_back_word_spans("", false, std::nullopt, {}));
  // A look-back that is no number counts as none given; the sentence start is then needed, and
  // this text does not show it.
  EXPECT_FALSE(look_back_word_spans("one two", false, Value("2"), {}));
  // Here the '.' inside the text proves where the sentence starts, so atStart is not needed and
  // "two" alone is returned.
  EXPECT_EQ(look_back_word_spans("one. two", false, std::nullopt, {})->size(), 1u);
  EXPECT_EQ(preceded_by_period(WordSpan{0, 3}, "ab. cd", false), (WordSpan{0, 3}));
  EXPECT_FALSE(preceded_by_period(WordSpan{0, 3}, "ab. cd", true));
}

TEST_F(LayoutFixSentence, TransformationsReplaceTheTriggerBeforeItsTerminator) {
  // "brb" is also the end of "ok brb", so both match the same text and the choice between them can
  // be tested.
  const Value rules_list = {{{"from", "brb"}, {"to", "be right back"}}, {{"from", "ok brb"}, {"to", "okay"}},
                            {{"from", "sig"}, {"to", "--\r\nMe"}}};
  // `extra` is laid on last and can override the text, the flag or the rules. No "known" is given,
  // which matters for the results below that expect "check".
  const auto with = [&](const char* text, bool at_start, Value extra = Value::object()) {
    Value request = request_with({{"text", text}, {"atStart", at_start}, {"transformations", rules_list}});
    for (const auto& [key, value] : extra.items()) request[key] = value;
    return decide(request);
  };
  // "brb" starts at offset 6, after "Well, ". The length of 4 takes in the space that ended the
  // word, and the new text ends with that same space, so the terminator survives.
  EXPECT_EQ(with("Well, brb ", true),
            (Value{{"action", "replace"}, {"start", 6}, {"length", 4}, {"original", "brb "}, {"text", "be right back "},
                   {"switchTo", nullptr}, {"wordsChanged", 1}}));
  EXPECT_EQ(with("😀 x brb\r\n", true)["start"], 5);  // UTF-16 units: the emoji counts two
  // Both characters of the line break are carried over as typed.
  EXPECT_EQ(with("😀 x brb\r\n", true)["text"], "be right back\r\n");
  EXPECT_EQ(with("so ok brb ", true)["text"], "okay ");  // the longer trigger wins
  // With atStart false a letter may stand just before the text, so "brb" cannot be shown to be a
  // whole word yet.
  EXPECT_EQ(with("brb ", false), (Value{{"action", "readMore"}}));
  // "rb" is no trigger, but with the unseen text before it it could be the end of "brb".
  EXPECT_EQ(with("rb ", false), (Value{{"action", "readMore"}}));
  // "check" is the sign that no trigger fired: the request has no "known", so it went on to the
  // look-ups of the ordinary road.
  EXPECT_EQ(with("xbrb ", true)["action"], "check");          // no white space before the trigger
  EXPECT_EQ(with("brb", true)["action"], "check");            // no terminator yet
  EXPECT_EQ(with("sig ", true)["action"], "check");  // "to" with CR is dropped by cleaning
  EXPECT_EQ(with("brb ", true, {{"terminal", true}})["action"], "check");
  EXPECT_EQ(with("nothing ", true, {{"transformationsOnly", true}}), (Value{{"action", "keep"}}));
  // transformationsOnly answers before the sentence_layouts and pairs are read.
  EXPECT_EQ(with("nothing ", true, {{"transformationsOnly", true}, {"pairs", {"en-de"}}}), (Value{{"action", "keep"}}));
}

TEST_F(LayoutFixSentence, SetupAnswersBeforeAnyWordIsLookedAt) {
  // The layouts cover "en" and "ru" only, so a pair with "de" refuses the call, as does a pair of
  // a language with itself. An empty list of pairs, further down, is valid and just leaves nothing
  // to do.
  EXPECT_EQ(decide(request_with({{"pairs", {"en-de"}}})), Value(nullptr));
  EXPECT_EQ(decide(request_with({{"pairs", {"en-en"}}})), Value(nullptr));
  // An active layout missing from the list, or one named in "skipLayouts", ends the call quietly
  // with "keep" instead of a refusal.
  EXPECT_EQ(decide(request_with({{"active", "fr"}})), (Value{{"action", "keep"}}));
  EXPECT_EQ(decide(request_with({{"skipLayouts", {"us"}}})), (Value{{"action", "keep"}}));
  EXPECT_EQ(decide(request_with({{"pairs", Value::array()}})), (Value{{"action", "keep"}}));
  // The default text holds no sentence mark, so without atStart the beginning of its sentence is
  // unknown.
  EXPECT_EQ(decide(request_with({{"atStart", false}})), (Value{{"action", "readMore"}}));
  // A layout entry that is no object does not refuse the call; the answer is "keep".
  EXPECT_EQ(decide(request_with({{"text", "ab"}, {"known", Value::array()}, {"layouts", Value::array({1})}})),
            (Value{{"action", "keep"}}));
}

TEST_F(LayoutFixSentence, FirstCallAsksForEveryLookUpOnce) {
  // "ghbdtn" and "vbh" are "привет" and "мир" typed on the English layout.
  const Value answer = decide(request_with({}));
  // Stops the test on another answer, since the lines below index into the list of checks.
  ASSERT_EQ(answer["action"], "check");
  const Value& checks = answer["check"];
  EXPECT_EQ(checks[0], (Value{{"language", "en"}, {"word", "shared"}}));  // candidates' check, given by both words
  // A count of exactly one tests two things: the word is asked about, and it is not asked about
  // twice.
  EXPECT_EQ(std::count(checks.begin(), checks.end(), Value{{"language", "ru"}, {"word", "привет"}}), 1);
  EXPECT_EQ(std::count(checks.begin(), checks.end(), Value{{"language", "en"}, {"word", "ghbdtn"}}), 1);
  EXPECT_EQ(std::count(checks.begin(), checks.end(), Value{{"language", "ru"}, {"word", "мир"}}), 1);
  // The decision must not run before the host has answered the look-ups.
  EXPECT_TRUE(decided_requests().empty());

  // A second check of the same word marked "close" marks the first in its place.
  json::Value list = json::Value::array();
  push_word_check(list, {{"language", "en"}, {"word", "one"}});
  push_word_check(list, {{"language", "ru"}, {"word", "one"}});
  push_word_check(list, {{"language", "en"}, {"word", "one"}, {"close", true}});
  EXPECT_EQ(list, (Value{{{"language", "en"}, {"word", "one"}, {"close", true}}, {{"language", "ru"}, {"word", "one"}}}));

  // Nothing to look up still answers "check"; a failing candidate search fails the call.
  EXPECT_EQ(decide(request_with({{"text", "12 "}})), (Value{{"action", "check"}, {"check", Value::array()}}));
}

TEST_F(LayoutFixSentence, KnownAnswersAreReadLeniently) {
  // Entries that cannot be used are skipped without failing the call: "yes" is no boolean, "xx" no
  // known language, 5 no object. "en-GB" is stored as "en", the word keeps its capital,
  // "correction" is ignored, and the two answers for "colour", false and then true, end as true.
  const KnownFlags known = known_answers_from_json(Value{
      {{"language", "ru"}, {"word", "Мир"}, {"known", true}},
      {{"language", "ru"}, {"word", "x"}, {"known", "yes"}},
      {{"language", "xx"}, {"word", "y"}, {"known", true}},
      {{"language", "en-GB"}, {"word", "colour"}, {"known", false}, {"correction", "color"}},
      {{"language", "en-GB"}, {"word", "colour"}, {"known", true}},
      5,
  });
  EXPECT_EQ(known, (KnownFlags{{{ru, "Мир"}, true}, {{en, "colour"}, true}}));
}

TEST_F(LayoutFixSentence, WordKinds) {
  struct Case {
    std::u32string word;
    std::vector<std::string_view> tags;
  };
  // Capitals count as "caps" by length as well: the three letters of "ДОМ" get the tag, the five
  // of "ABCDE" do not.
  const Case cases[] = {
      {U"", {"short"}},         {U"abc", {}},       {U"a1", {"digits"}},           {U"www.x.com", {"url"}},
      {U"snake_case", {"code"}}, {U"camelCase", {"code"}}, {U"ДОМ", {"caps"}}, {U"ABCDE", {}},
  };
  for (const auto& [word, tags] : cases) EXPECT_EQ(word_kind_tags(word), tags) << text::to_utf8(word);
  EXPECT_EQ(word_blocking_kind(U"snake_case", en, false), "code");
  // The underscore blocks an English word but not this Cyrillic one.
  EXPECT_EQ(word_blocking_kind(U"змея_дом", ru, false), std::nullopt);
  EXPECT_EQ(word_blocking_kind(U"ДОМ", ru, false), "caps");
  // Same word and language as the line before; the last argument alone lifts the "caps" block.
  EXPECT_EQ(word_blocking_kind(U"ДОМ", ru, true), std::nullopt);
}

TEST_F(LayoutFixSentence, ConversationEndsInOneReplacementOfTheRegion) {
  // Five words; the second and fourth were typed on the wrong layout.
  const Value request = request_with({{"text", "one ghbdtn two vbh three "}, {"known", Value::array()}});
  // These are the keys of "ghbdtn". Without a judgment the script asks; with judgment B it
  // replaces. "vbh" is replaced at once, and the other words are not scripted and so are kept.
  scripted_answers()["116 117 127 114 104 128"] = {{"action", "askJudge"}, {"a", "ghbdtn"}, {"b", "привет"}};
  scripted_answers()["116 117 127 114 104 128 judge B"] = {{"action", "replace"}, {"text", "привет"}, {"switchTo", "ru"}};
  scripted_answers()["126 127 117"] = {{"action", "replace"}, {"text", "мир"}, {"switchTo", "ru"}};
  // The offset 4 is where "ghbdtn" starts, after "one ". The question comes back instead of a
  // replacement, although "vbh" further on could already be replaced.
  EXPECT_EQ(decide(request), (Value{{"action", "askJudge"}, {"offset", 4}, {"a", "ghbdtn"}, {"b", "привет"}}));
  // The request object handed on per word carries the sentence's values.
  const Value& asked = decided_requests()[1];
  // `asked` refers into the log, so these reads have to come before the next decide, which appends
  // to it.
  EXPECT_EQ(asked["active"], "us");
  EXPECT_EQ(asked["boundary"], nullptr);
  EXPECT_EQ(asked["known"], Value::array());
  EXPECT_EQ(asked["sentenceHead"], false);
  // The first word decided was "one", which opens the sentence; "ghbdtn" at index 1 does not.
  EXPECT_EQ(decided_requests()[0]["sentenceHead"], true);

  Value judged = request;
  // Judgments are keyed by the word's offset written as a string, the same number the question
  // carried.
  judged["judgments"] = {{"4", "B"}};
  // One region runs from the first changed word to the end of the text: 25 characters less the 4
  // of "one " is 21. Kept words inside it are written back as typed and not counted, hence 2 words
  // changed. The last word, "three", was not replaced, so there is no layout to switch to.
  EXPECT_EQ(decide(judged), (Value{{"action", "replace"},
                                   {"start", 4},
                                   {"length", 21},
                                   {"original", "ghbdtn two vbh three "},
                                   {"text", "привет two мир three "},
                                   {"switchTo", nullptr},
                                   {"wordsChanged", 2}}));

  // With the last word replaced its layout is switched to.
  judged["text"] = "one ghbdtn two vbh ";
  EXPECT_EQ(decide(judged)["switchTo"], "ru");
  // Only the last words count with lookBack, and the first judge question outside them is not asked.
  Value limited = request;
  limited["lookBack"] = 1;
  limited["text"] = "one ghbdtn two vbh ";
  EXPECT_EQ(decide(limited)["original"], "vbh ");
}

TEST_F(LayoutFixSentence, PeriodTypedForALetterEndsNoSentence) {
  // "ghbdtn." is not cut off as a sentence of its own when the '.' is the "ю" key.
  scripted_answers()["116 117 127 114 104 128 131"] = {{"action", "replace"}, {"text", "приветю"}, {"switchTo", "ru"}};
  // Key 131 is "." on the English layout and "ю" on the Russian one. Only "ghbdtn." is scripted,
  // yet the replaced region covers the whole text, because it runs from that word to the end.
  const Value request = request_with({{"text", "ghbdtn. vbh"}, {"known", Value::array()}, {"lookBack", 5}});
  EXPECT_EQ(decide(request)["original"], "ghbdtn. vbh");
  // Once the word with the '.' is kept, nothing else changes either: "vbh" has no script and is
  // kept too.
  scripted_answers()["116 117 127 114 104 128 131"] = {{"action", "keep"}};
  EXPECT_EQ(decide(request), (Value{{"action", "keep"}}));
}

TEST_F(LayoutFixSentence, WordOfMixedScriptsIsRepairedOnceItIsTheOnlyRealSpelling) {
  // "дjм": the Latin j sits on the key of the Cyrillic о.
  Value request = request_with({{"text", "дjм "}});
  // Both spellings are asked about in Russian, the typed one first. The scripted candidates' check
  // for "shared" is missing, so this word does not take the ordinary per-word road.
  EXPECT_EQ(decide(request), (Value{{"action", "check"},
                                    {"check", {{{"language", "ru"}, {"word", "дjм"}}, {{"language", "ru"}, {"word", "дом"}}}}}));
  // Changes the captured `request`, so what one call sets is still there for the next. An empty
  // `repaired_known` leaves the answer for "дом" out altogether, which differs from answering
  // false.
  const auto with_known = [&](bool typed_known, std::optional<bool> repaired_known) {
    Value known = {{{"language", "ru"}, {"word", "дjм"}, {"known", typed_known}}};
    if (repaired_known) known.push_back({{"language", "ru"}, {"word", "дом"}, {"known", *repaired_known}});
    request["known"] = known;
    return decide(request);
  };
  EXPECT_EQ(with_known(false, true), (Value{{"action", "replace"},
                                            {"start", 0},
                                            {"length", 4},
                                            {"original", "дjм "},
                                            {"text", "дом "},
                                            {"switchTo", "ru"},
                                            {"wordsChanged", 1}}));
  // A typed spelling that is itself known is left alone, even though the repaired one is known
  // too.
  EXPECT_EQ(with_known(true, true), (Value{{"action", "keep"}}));
  // No answer for the repaired word counts as not confirmed.
  EXPECT_EQ(with_known(false, std::nullopt), (Value{{"action", "keep"}}));
  // The list matches without regard to case: "ДJМ" protects "дjм". It stays in `request`, so this
  // has to be the last step.
  request["neverWords"] = {"ДJМ"};
  EXPECT_EQ(with_known(false, true), (Value{{"action", "keep"}}));
}

TEST_F(LayoutFixSentence, LookalikeLettersAndVariants) {
  // Letters that look the same give the same string, so two spellings can be compared through it:
  // Latin "I", the Cyrillic letter U+0406 and "l" all give "l". The result may be longer than one
  // letter, as "rn" for "m", and is empty for a character without an entry, such as the digit 1.
  EXPECT_EQ(confusable_lookalike(U'I'), "l");
  EXPECT_EQ(confusable_lookalike(U'\u0406'), "l");
  EXPECT_EQ(confusable_lookalike(U'l'), "l");
  EXPECT_EQ(confusable_lookalike(U'm'), "rn");
  EXPECT_EQ(confusable_lookalike(U'\u0430'), "a");
  EXPECT_EQ(confusable_lookalike(U'\u0431'), "");
  EXPECT_EQ(confusable_lookalike(U'1'), "");
}

// Russian and Ukrainian on the same keys, with an English layout first.
const Value cyrillic_layouts = {
    sentence_layouts[0], sentence_layouts[1],
    full_layout("uk", "uk", U"йцукенгшщзхїфівапролджєячсмитьбю", U"ЙЦУКЕНГШЩЗХЇФІВАПРОЛДЖЄЯЧСМИТЬБЮ")};

// A word answered false is listed as well, because a word left out counts as unanswered.
Value known_list(std::initializer_list<std::tuple<const char*, const char*, bool>> answers) {
  Value known = Value::array();
  for (const auto& [language, word, yes] : answers) known.push_back({{"language", language}, {"word", word}, {"known", yes}});
  return known;
}

// The active layout is Russian and the pair is Russian with Ukrainian, so both sides share one
// script and a word can be readable in both. `extra` comes last and can override any of these
// values.
Value cyrillic_request(const char* text, Value known, Value extra = Value::object()) {
  Value request = request_with({{"text", text}, {"active", "ru"}, {"layouts", cyrillic_layouts}, {"pairs", {"ru-uk"}},
                                {"known", std::move(known)}});
  for (const auto& [key, value] : extra.items()) request[key] = value;
  return request;
}

TEST_F(LayoutFixSentence, CyrillicRuleFollowsTheLanguageOfTheNeighbours) {
  // "дым" reads "дім" on the Ukrainian layout; "але" and "дуже" are Ukrainian words on shared keys.
  const Value known = known_list({{"ru", "але", false}, {"uk", "але", true}, {"ru", "дуже", false}, {"uk", "дуже", true},
                                  {"ru", "дым", true}, {"uk", "дім", true}});
  // "дым" is a known Russian word, so it is the neighbours, known in Ukrainian and not in Russian,
  // that move it. It starts at 4 + 5 = 9, and the length of 4 includes the space.
  EXPECT_EQ(decide(cyrillic_request("але дуже дым ", known)),
            (Value{{"action", "replace"}, {"start", 9}, {"length", 4}, {"original", "дым "}, {"text", "дім "},
                   {"switchTo", "uk"}, {"wordsChanged", 1}}));
  // The last word, typed on the active layout, names the layout to switch to.
  EXPECT_EQ(decide(cyrillic_request("але дым дуже ", known)),
            (Value{{"action", "replace"}, {"start", 4}, {"length", 9}, {"original", "дым дуже "},
                   {"text", "дім дуже "}, {"switchTo", "uk"}, {"wordsChanged", 1}}));
  // With "us" active, the last word was not typed on the active layout, so no switch is named.
  EXPECT_EQ(decide(cyrillic_request("але дым дуже ", known, {{"active", "us"}}))["switchTo"], nullptr);
  const Value keep = {{"action", "keep"}};
  // The rule needs a pair joining the two Cyrillic languages; two pairs that each go through
  // English are not enough. The order inside the pair does not matter, as the next check shows.
  EXPECT_EQ(decide(cyrillic_request("але дуже дым ", known, {{"pairs", {"en-ru", "en-uk"}}})), keep);
  EXPECT_EQ(decide(cyrillic_request("але дуже дым ", known, {{"pairs", {"uk-ru"}}}))["text"], "дім ");
  EXPECT_EQ(decide(cyrillic_request("але дуже дым ", known, {{"neverWords", {"ДЫМ"}}})), keep);
}

TEST_F(LayoutFixSentence, MoveToTheOtherCyrillicLayoutIsUndoneAmongWordsOfTheTypedLanguage) {
  // The per-word decision moves the word to Ukrainian in both runs; only the answers for the
  // neighbours differ.
  scripted_answers()["120 113 126"] = {{"action", "replace"}, {"text", "дім"}, {"switchTo", "uk"}};  // "дым"
  const auto answer = [](bool neighbours_russian) {
    return decide(cyrillic_request("привет мир дым ", known_list({{"ru", "привет", neighbours_russian},
                                                                   {"uk", "привет", false},
                                                                   {"ru", "мир", neighbours_russian},
                                                                   {"uk", "мир", false},
                                                                   {"ru", "дым", true},
                                                                   {"uk", "дім", true}})));
  };
  // Both neighbours are Russian and "дым" is a known Russian word, so the move is taken back.
  EXPECT_EQ(answer(true), (Value{{"action", "keep"}}));
  // Neighbours known in neither language give no reason to undo it, so the move stands.
  EXPECT_EQ(answer(false)["text"], "дім ");
}

TEST_F(LayoutFixSentence, DisputedTechnicalWordAsksItsNeighbours) {
  // "пше" is "git" on the English keys; the per-word decision moved it to the Ukrainian layout.
  scripted_answers()["116 107 104"] = {{"action", "replace"}, {"text", "ПШЕ"}, {"switchTo", "uk"}};
  // These are the keys of "привет", which this script turns into the English word "ghbdtn". That
  // makes it the English neighbour in the last case.
  scripted_answers()["116 117 127 114 104 128"] = {{"action", "replace"}, {"text", "ghbdtn"}, {"switchTo", "us"}};
  // "ПШЕ" has the letters already typed, so its capitals are what makes the move visible in the
  // answers below.
  const Value confirmed = known_list({{"uk", "пше", true}, {"ru", "дуже", false}, {"uk", "дуже", true}});
  // No right neighbour to vote: the word stays as typed.
  EXPECT_EQ(decide(cyrillic_request("пше ", confirmed)), (Value{{"action", "keep"}}));
  // A Ukrainian right neighbour confirms the move.
  EXPECT_EQ(decide(cyrillic_request("пше дуже ", confirmed))["text"], "ПШЕ дуже ");
  // An English right neighbour asks for the English reading, without the host's confirmation of
  // the Ukrainian one; the scripted decision gives no English answer, so the word stays.
  EXPECT_EQ(decide(cyrillic_request("пше привет ", confirmed))["original"], "привет ");
  // The log ends with "пше" although "привет" stands after it in the text: the disputed word is
  // decided again once its right neighbour is settled. This second request carries the host's
  // answer for the Ukrainian reading turned to false.
  const Value& again = decided_requests().back();
  EXPECT_EQ(joined_keys(again), "116 107 104");
  EXPECT_EQ(again["known"][0], (Value{{"language", "uk"}, {"word", "пше"}, {"known", false}}));
}

TEST_F(LayoutFixSentence, RuleByContextConvertsKeptWordsToTheSettledLanguage) {
  // "vbh" is "мир" on the English keys; "привет" settles Russian for the sentence.
  const Value request = request_with({{"text", "привет vbh "},
                                      {"known", known_list({{"ru", "привет", true}, {"en", "vbh", false}})}});
  // No answer is scripted, so the per-word decision keeps "vbh" and the change comes from the
  // sentence alone. "привет " takes 7 characters, which gives the start.
  EXPECT_EQ(decide(request), (Value{{"action", "replace"}, {"start", 7}, {"length", 4}, {"original", "vbh "},
                                    {"text", "мир "}, {"switchTo", "ru"}, {"wordsChanged", 1}}));
  // A word the host has judged is left alone.
  Value judged = request;
  // Offset 7 is "vbh". Any recorded judgment, here A, takes the word out of the rule's reach.
  judged["judgments"] = {{"7", "A"}};
  EXPECT_EQ(decide(judged), (Value{{"action", "keep"}}));

  // A lone capital opening the sentence follows the converted word after it: "Z" is the key of "Я".
  scripted_answers()["116 117 127 114 104 128"] = {{"action", "replace"}, {"text", "привет"}, {"switchTo", "ru"}};
  EXPECT_EQ(decide(request_with({{"text", "Z ghbdtn "}, {"known", Value::array()}}))["text"], "Я привет ");
  // The lower-case "z" on the same key is not turned into the capital "Я".
  EXPECT_NE(decide(request_with({{"text", "z ghbdtn "}, {"known", Value::array()}}))["text"], "Я привет ");
}

TEST_F(LayoutFixSentence, FailuresOfThePerWordRoadFailTheCall) {
  // These are the keys of "vbh" in the default text. The replacement text is a number, and that
  // one bad answer fails the whole call instead of leaving the word as typed.
  scripted_answers()["126 127 117"] = {{"action", "replace"}, {"text", 5}};
  EXPECT_EQ(decide(request_with({{"known", Value::array()}})), Value(nullptr));
}

}  // namespace
}  // namespace pelko::testing

namespace pelko::testing {
namespace {

// The whole conversation through the entry with the real word rules: check, the host's answers, replace.
TEST(LayoutFixSentenceEntry, WrongLayoutSentenceIsRepairedAfterTheLookUps) {
  json::Value request = {{"text", "ghbdtn vbh "},
                         {"atStart", true},
                         {"active", "us"},
                         {"layouts", keyboard_layouts()},
                         {"pairs", {"en-ru"}}};
  const json::Value first = call_json(pelko_layout_fix_sentence, request);
  ASSERT_EQ(first["action"], "check");
  // One answer is built for every check asked, whatever its language; only the two Russian words
  // count as known. The second call repeats the whole request with this list added, and the list
  // is what moves it from look-ups to the decision.
  json::Value known = json::Value::array();
  for (const auto& check : first["check"]) {
    const std::string word = check["word"];
    known.push_back({{"language", check["language"]}, {"word", word}, {"known", word == "привет" || word == "мир"}});
  }
  request["known"] = known;
  // Both words change, so the region is the whole text: 6 + 1 + 3 + 1 = 11 characters, and the
  // last word names the layout to switch to.
  EXPECT_EQ(call_json(pelko_layout_fix_sentence, request),
            (json::Value{{"action", "replace"},
                         {"start", 0},
                         {"length", 11},
                         {"original", "ghbdtn vbh "},
                         {"text", "привет мир "},
                         {"switchTo", "ru"},
                         {"wordsChanged", 2}}));
  // A refused request gives no answer at all through the entry: "text" of the wrong type, or the
  // form by position with no values in it.
  EXPECT_EQ(call(pelko_layout_fix_sentence, "{\"text\": 1}"), std::nullopt);
  EXPECT_EQ(call(pelko_layout_fix_sentence, "[]"), std::nullopt);
}

}  // namespace
}  // namespace pelko::testing
