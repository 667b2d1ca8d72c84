/*
 * Checks two calls behind a list of alternative translations. Merge gathers candidates from
 * several sources into rows, and check judges such rows by translating them back and comparing the
 * result with the word asked about. Both share one row shape, so the row helper builds input for
 * check and expected output for merge. The states and texts helpers cut an answer down to one
 * field, which lets the tables compare whole lists, order included.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// The default source is a list holding one name, which is the form rows carry even for a single
// source.
Value row(const char* text, Value sources = {"marian"}, bool is_copy = false) {
  return {{"isCopy", is_copy}, {"sources", sources}, {"text", text}};
}

// Five guesses are sent on purpose, more than check gives back, so that the cut to three can be
// seen. A null known differs from false: only false leads to a typo warning below.
Value check(const char* word, const char* from, Value rows, Value known = nullptr, Value headword = nullptr) {
  return call_json(pelko_word_alternatives_check, {{"word", word}, {"headword", headword}, {"from", from}, {"to", "ru"},
                                                   {"spelling", {{"known", known}, {"guesses", {"a", "b", "c", "d", "e"}}}},
                                                   {"rows", rows}});
}

Value states(const Value& answer) {
  Value list = Value::array();
  for (const auto& r : answer["rows"]) list.push_back(r["state"]);
  return list;
}

TEST(WordAlternativesCheck, RowStates) {
  struct Case {
    const char* name;
    const char* word;
    const char* from;
    Value rows;  // [row, reverse] pairs
    Value headword;
    Value states;
  };
  const Case cases[] = {
      {"back-translation holds the word", "ice", "en", {{row("лёд"), {"I like ice cream"}}, {row("х"), {"nice"}}}, nullptr,
       {"matched", "diverged"}},
      {"a phrase matches only itself", "ice cream", "en", {{row("a"), {"I like ice cream"}}, {row("b"), {"Ice  cream"}}}, nullptr,
       {"diverged", "matched"}},
      {"copies stay copies", "ice", "en", {{row("a", {"marian"}, true), {"ice"}}}, nullptr, {"copy"}},
      {"Japanese is never judged", "猫", "ja", {{row("a"), {"猫"}}}, nullptr, {"unchecked"}},
      {"blank back-translations", "ice", "en", {{row("a"), {" ", ""}}, {row("b"), Value::array()}}, nullptr, {"unchecked", "unchecked"}},
      {"headword in comparison form", "went", "en", {{row("a"), {"to go"}}}, "go", {"matched"}},
      {"Han words of two characters", "电脑", "zh-Hans", {{row("a"), {"我的电脑坏了"}}}, nullptr, {"matched"}},
      {"a single Han character", "猫", "zh-Hans", {{row("a"), {"小猫"}}, {row("b"), {"猫"}}}, nullptr, {"diverged", "matched"}},
      {"stress marks and ё", "молоко", "ru", {{row("a"), {"Моло\u0301ко"}}, {row("b"), {"ёлка"}}}, nullptr, {"matched", "diverged"}},
  };
  for (const auto& c : cases) {
    Value rows = Value::array();
    // The table keeps short pairs; here they get the key names that check expects.
    for (const auto& r : c.rows) rows.push_back({{"row", r[0]}, {"reverse", r[1]}});
    EXPECT_EQ(states(check(c.word, c.from, rows, true, c.headword)), c.states) << c.name;
  }
}

TEST(WordAlternativesCheck, WarningsAndForms) {
  // Neither back-translation holds a word used below, so both rows diverge.
  const Value diverged = {{{"row", row("a")}, {"reverse", {"x"}}}, {{"row", row("b")}, {"reverse", {"y"}}}};
  struct Case {
    const char* word;
    const char* from;
    Value rows;
    Value known;
    Value warning;
  };
  // The "unconfirmed" warning needs at least two diverged rows, none of them backed by "apple",
  // and an unknown spelling. A capital first letter in English hints at a name and silences it,
  // but not in German, where common nouns are capitalised too. Words in capitals, with digits or
  // with inner capitals are silent as well. A spelling known to be wrong gives "typo" even without
  // rows.
  const Case cases[] = {
      {"xyzzy", "en", diverged, nullptr, "unconfirmed"},
      {"Xyzzy", "en", diverged, nullptr, nullptr},
      {"Xyzzy", "de", diverged, nullptr, "unconfirmed"},
      {"ABC", "en", diverged, nullptr, nullptr},
      {"A4", "en", diverged, nullptr, nullptr},
      {"camelCase", "en", diverged, nullptr, nullptr},
      {"xyzzy", "en", {diverged[0]}, nullptr, nullptr},
      {"xyzzy", "en", {diverged[0], {{"row", row("c", {"marian", "apple"})}, {"reverse", {"z"}}}}, nullptr, nullptr},
      {"xyzzy", "en", diverged, true, nullptr},
      {"xyzzy", "en", Value::array(), false, "typo"},
  };
  for (const auto& c : cases) {
    const Value answer = check(c.word, c.from, c.rows, c.known);
    EXPECT_EQ(answer["warning"], c.warning) << c.word << " " << c.from;
    // Null does not equal false in JSON, so an unknown spelling expects no guesses. Only a wrong
    // spelling gets them, cut to the first three.
    const Value guesses = c.known == false ? Value{"a", "b", "c"} : Value::array();
    EXPECT_EQ(answer["guesses"], guesses) << c.word;
  }
  // The answer echoes the back-translations and the row as written.
  const Value answer = check("w", "en", {{{"row", {"t", {"apple", "marian", "apple"}, false}}, {"reverse", {" W "}}}});
  EXPECT_EQ(answer["rows"][0], (Value{{"reverse", {" W "}}, {"row", row("t", {"apple", "marian", "apple"})}, {"state", "matched"}}));

  // Refused in turn: an unknown language, a language code in capitals, a number for known, an
  // unknown source, and a positional request that ends before its rows.
  const char* refused[] = {
      R"({"word":"w","from":"xx","to":"ru","spelling":{"guesses":[]},"rows":[]})",
      R"({"word":"w","from":"en","to":"EN","spelling":{"guesses":[]},"rows":[]})",
      R"({"word":"w","from":"en","to":"ru","spelling":{"known":1,"guesses":[]},"rows":[]})",
      R"({"word":"w","from":"en","to":"ru","spelling":{"guesses":[]},"rows":[{"row":{"text":"a","sources":["bing"],"isCopy":false},"reverse":[]}]})",
      R"(["w",null,"en","ru",{"guesses":[]}])",
  };
  for (const char* request : refused) EXPECT_EQ(call(pelko_word_alternatives_check, request), std::nullopt) << request;
  // The positional order is word, headword, from, to, spelling, rows. The answer uses key names
  // even then.
  EXPECT_EQ(call(pelko_word_alternatives_check, R"(["w",null,"en","ru",[null,[]],[[["a",[],false],["w"]]]])"),
            R"({"guesses":[],"rows":[{"reverse":["w"],"row":{"isCopy":false,"sources":[],"text":"a"},"state":"matched"}],"warning":null})");
}

// A null score means the candidate is not weighed against the others, so most cases leave it out.
Value candidate(const char* text, const char* source = "marian", Value score = nullptr) {
  return {{"text", text}, {"source", source}, {"score", score}};
}

Value merge(const char* word, const char* to, const char* first, Value candidates) {
  return call_json(pelko_word_alternatives_merge, {{"word", word}, {"from", "en"}, {"to", to}, {"first", first}, {"candidates", candidates}});
}

Value texts(const Value& rows) {
  Value list = Value::array();
  for (const auto& r : rows) list.push_back(r["text"]);
  return list;
}

TEST(WordAlternativesMerge, RowsWorthShowing) {
  // With nothing to show, the word itself becomes the single row, without sources and marked as a
  // copy. "NASA" is not marked, because a word in capitals may rightly stay the same in the
  // translation.
  EXPECT_EQ(merge("cat", "ru", "", Value::array()), (Value{row("cat", Value::array(), true)}));
  EXPECT_EQ(merge("NASA", "ru", "", Value::array()), (Value{row("NASA", Value::array(), false)}));
  // The first text and both candidates differ at most in case, so they fold into one row that
  // keeps the first spelling and collects the sources in order.
  EXPECT_EQ(merge("cat", "ru", "кошка", {candidate("кошка"), candidate("Кошка", "apple")}),
            (Value{row("кошка", {"marian", "apple"})}));

  struct Case {
    const char* name;
    const char* word;
    const char* to;
    const char* first;
    Value candidates;
    Value texts;
  };
  // Scores are weighed against each other: beside a "marian" score of -1.0, -3.0 stays and -3.5
  // goes, yet a lone -5 stays in the "Paris" case. The "apple" score of -50 is ignored. Near
  // duplicates share a long enough beginning, as "кошка" and "кошки" do, or the same consonants,
  // as "kolor" and "kalar" do with k, l, r. "cat" and "cats" are too short to be grouped, and
  // "cat" moves last as a copy.
  const Case cases[] = {
      {"weak scores dropped", "dog", "ru", "",
       {candidate("собака", "marian", -1.0), candidate("пёс", "marian", -3.0), candidate("шавка", "marian", -3.5),
        candidate("псина", "apple", -50)},
       {"собака", "пёс", "псина"}},
      {"foreign letters in Russian", "hedgehog", "ru", "", {candidate("Їжак"), candidate("ёж")}, {"ёж"}},
      {"foreign letters in Ukrainian", "hedgehog", "uk", "", {candidate("ёж"), candidate("объект"), candidate("їжак")}, {"їжак"}},
      {"wrong script", "cat", "ru", "", {candidate("cat"), candidate("кот")}, {"кот"}},
      {"copy comes last", "Paris", "fr", "", {candidate("Paris"), candidate("ville", "marian", -5)}, {"ville", "Paris"}},
      {"special words skip the checks", "NASA", "ru", "", {candidate("NASA")}, {"NASA"}},
      {"near duplicates by prefix", "cat", "ru", "", {candidate("кошка"), candidate("кошки")}, {"кошка"}},
      {"too short to group", "cat", "en", "", {candidate("cat"), candidate("cats")}, {"cats", "cat"}},
      {"near duplicates by consonants", "x", "pl", "", {candidate("kolor"), candidate("kalar")}, {"kolor"}},
      {"first leads", "run", "en", "sprint", {candidate("dash"), candidate("dash", "apple")}, {"sprint", "dash"}},
      {"blank candidates", "x", "en", " ", {candidate("  "), candidate("")}, {"x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(texts(merge(c.word, c.to, c.first, c.candidates)), c.texts) << c.name;

  // Twelve words that do not resemble each other, so that only the limit of eight rows can shorten
  // the list.
  Value twelve = Value::array();
  const char* words[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel", "india", "juliet", "kilo", "lima"};
  for (const char* w : words) twelve.push_back(candidate(w));
  EXPECT_EQ(texts(merge("z", "en", "", twelve)), (Value{"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel"}));

  // A candidate needs a known source, and its score must be a number or null, not quoted text. The
  // last request stops before its candidates.
  const char* refused[] = {
      R"({"word":"w","from":"xx","to":"en","first":"","candidates":[]})",
      R"({"word":"w","from":"en","to":"en","first":"","candidates":[{"text":"a"}]})",
      R"({"word":"w","from":"en","to":"en","first":"","candidates":[{"text":"a","source":"bing"}]})",
      R"({"word":"w","from":"en","to":"en","first":"","candidates":[{"text":"a","source":"apple","score":"1"}]})",
      R"(["w","en","en",""])",
  };
  for (const char* request : refused) EXPECT_EQ(call(pelko_word_alternatives_merge, request), std::nullopt) << request;
  // The positional order is word, from, to, first, candidates, and text, source, score within a
  // candidate.
  EXPECT_EQ(call(pelko_word_alternatives_merge, R"(["w","en","en","",[["a","apple",null]]])"),
            R"([{"isCopy":false,"sources":["apple"],"text":"a"}])");
}

}  // namespace
}  // namespace pelko::testing
