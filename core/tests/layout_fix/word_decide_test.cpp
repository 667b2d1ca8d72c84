/*
 * Acts out a word end between host and engine. A request holds the keys that type a word on one
 * keyboard while naming another layout as active, which imitates typing in the wrong layout. The
 * candidates call lists the readings worth looking up, host_answers looks them up in a fixed set,
 * and the decide call gets the same request with those answers. Some tests skip the look-up and
 * write the answers by hand, to tell a missing answer from a negative one.
 */
#include <gtest/gtest.h>

#include <set>

#include "entry_call.h"
#include "json/writer.h"
#include "layout_fix_keyboards.h"
#include "real_lexicons.h"

namespace pelko::testing {
namespace {

using json::Value;

// The keys come from typed_on, the reading on screen from active: "привет" from ru_keyboard with
// "us" active shows as "ghbdtn".
Value typed_request(std::string_view word, const Keyboard& typed_on, const char* active) {
  return word_request_for(keys_typing(word, typed_on), active);
}

// The host's spell checker: it knows the listed words, with their language codes.
Value host_answers(const Value& candidates, const std::set<std::pair<std::string, std::string>>& words) {
  Value known = Value::array();
  // Every reading asked about gets an answer, false ones included, because a rejected reading and
  // an unanswered one can lead to different decisions.
  for (const auto& check : candidates.at("check")) {
    const std::pair<std::string, std::string> reading{check.at("language"), check.at("word")};
    known.push_back({{"language", reading.first}, {"word", reading.second}, {"known", words.contains(reading)}});
  }
  return known;
}

// Candidates, the host's look-ups, then the decision: what a word end costs the host.
Value converse_knowing(Value request, const std::set<std::pair<std::string, std::string>>& words) {
  // The candidates call has to come first: its list says which readings the decision needs answers
  // for.
  const Value candidates = call_json(pelko_layout_fix_candidates, request);
  request["known"] = host_answers(candidates, words);
  return call_json(pelko_layout_fix_decide, request);
}

// Compared as a whole value, so a keep that carried any further member would fail.
const Value keep{{"action", "keep"}};

// Each case spoils one member of a good request, and both entry points have to refuse it.
TEST(LayoutFixWordDecision, MalformedRequestsAnswerNull) {
  const Value good = typed_request("привет", ru_keyboard, "us");
  const struct {
    const char* name;
    const char* member;
    Value value;
  } cases[] = {
      {"pairs missing", "pairs", nullptr},
      {"terminal null", "terminal", nullptr},
      {"known null", "known", nullptr},
      {"key text with a letter", "keys", {"x34"}},
      {"key text cs", "keys", {"34cs"}},
      {"boundary neither key nor tab nor enter", "boundary", "space"},
      {"previous boundary in capitals", "previousBoundary", "TAB"},
      {"pair outside the layout languages", "pairs", {"en-de"}},
      {"pair naming one language twice", "pairs", {"ru-ru"}},
  };
  for (const auto& c : cases) {
    Value request = good;
    // Missing is a different case from null, so the member is erased here instead of overwritten.
    if (std::string_view(c.name) == "pairs missing") {
      request.erase("pairs");
    } else {
      request[c.member] = c.value;
    }
    EXPECT_FALSE(call(pelko_layout_fix_decide, json::write(request))) << c.name;
    EXPECT_FALSE(call(pelko_layout_fix_candidates, json::write(request))) << c.name;
  }
  EXPECT_FALSE(call(pelko_layout_fix_decide, nullptr));
  EXPECT_FALSE(call(pelko_layout_fix_decide, "{"));
  // The array form stops after the layouts, before the required pairs.
  EXPECT_FALSE(call(pelko_layout_fix_decide, "[[], null, null, null, \"us\", []]"));
}

// Some words are settled before any look-up, and "skip" tells the host why. The order of the
// checks shows where two apply: an address beats the never-list, and the never-list beats the
// terminal rule. A layout that is not installed counts as skipped, not as an error.
TEST(LayoutFixWordDecision, SettledWordsAreKeptAndNamedToTheHost) {
  const struct {
    const char* name;
    std::string_view word;
    const char* active;
    Value extra;
    // A null here means the word is not settled and goes on to the look-up.
    Value skip;
  } cases[] = {
      {"never-word in capitals in the list", "ghbdtn", "us", {{"neverWords", {"GHBDTN"}}}, "never"},
      {"never-word through the cut of its trailing comma", "ghbdtn,", "us", {{"neverWords", {"ghbdtn"}}}, "never"},
      {"never-word typed in a terminal", "ghbdtn", "us", {{"neverWords", {"ghbdtn"}}, {"terminal", true}}, "never"},
      {"boundary @ before a never-word", "ghbdtn", "us", {{"neverWords", {"ghbdtn"}}, {"boundary", "3s"}}, "url"},
      {"previous boundary /", "ghbdtn", "us", {{"previousBoundary", "53"}}, "url"},
      {"previous boundary enter is no address", "ghbdtn", "us", {{"previousBoundary", "enter"}}, nullptr},
      {"active layout skipped", "ghbdtn", "us", {{"skipLayouts", {"us"}}}, "skipLayout"},
      {"active layout not installed", "ghbdtn", "de", Value::object(), "skipLayout"},
      {"nothing decodes", "ghbdtn", "us", {{"layouts", {"not a layout"}}}, "skipLayout"},
      {"digits", "ghb2", "us", Value::object(), "digits"},
      {"apostrophes only", "''", "us", Value::object(), "short"},
      {"no keys", "", "us", Value::object(), "short"},
      {"option in a terminal", "-la", "us", {{"terminal", true}}, "command"},
      {"apostrophe in a terminal", "don't", "us", {{"terminal", true}}, "command"},
      {"letters in a terminal", "ls", "us", {{"terminal", true}}, nullptr},
  };
  for (const auto& c : cases) {
    Value request = typed_request(c.word, us_keyboard, c.active);
    // The extra members are laid over the plain request, replacing those of the same name.
    for (const auto& [member, value] : c.extra.items()) request[member] = value;
    const Value candidates = call_json(pelko_layout_fix_candidates, request);
    EXPECT_EQ(candidates.at("skip"), c.skip) << c.name;
    // A settled word leaves the host nothing to look up, and the decision needs no answers to keep
    // it.
    if (!c.skip.is_null()) {
      EXPECT_EQ(candidates.at("check"), Value::array()) << c.name;
      EXPECT_EQ(call_json(pelko_layout_fix_decide, request), keep) << c.name;
    }
  }
}

TEST(LayoutFixWordDecision, ConversationRepairsAWordTypedInTheOtherLayoutWithItsUndo) {
  const Value request = typed_request("привет", ru_keyboard, "us");
  const Value candidates = call_json(pelko_layout_fix_candidates, request);
  // The reading on screen comes first. The other keys give the same letters on the Russian and
  // Ukrainian layouts, so that word is asked about in both languages.
  EXPECT_EQ(candidates, (Value{{"check",
                                {{{"language", "en"}, {"word", "ghbdtn"}},
                                 {{"language", "ru"}, {"word", "привет"}},
                                 {{"language", "uk"}, {"word", "привет"}}}},
                               {"skip", nullptr}}));
  // Six letters and the space are deleted. The answer also changes the layout, so the undo has to
  // name the one to go back to.
  EXPECT_EQ(converse_knowing(request, {{"ru", "привет"}}),
            (Value{{"action", "replace"},
                   {"deleteCount", 7},
                   {"switchTo", "ru"},
                   {"text", "привет "},
                   {"undo", {{"deleteCount", 7}, {"switchTo", "us"}, {"text", "ghbdtn "}}}}));
  // An English word on the Russian layout goes back to English.
  const Value hello = converse_knowing(typed_request("hello", us_keyboard, "ru"), {{"en", "hello"}});
  EXPECT_EQ(hello.at("text"), "hello ");
  EXPECT_EQ(hello.at("switchTo"), "us");
  // A reading the host knows as typed stays.
  EXPECT_EQ(converse_knowing(request, {{"ru", "привет"}, {"en", "ghbdtn"}}), keep);
}

TEST(LayoutFixWordDecision, JudgeIsAskedAndTheSecondCallFollowsItsChoice) {
  // "catht" is what the screen shows. The host knows only the Russian reading, yet the decision
  // goes to the judge, with the reading on screen as a and the other as b.
  Value request = typed_request("сфере", ru_keyboard, "us");
  const Value candidates = call_json(pelko_layout_fix_candidates, request);
  request["known"] = host_answers(candidates, {{"ru", "сфере"}});
  EXPECT_EQ(call_json(pelko_layout_fix_decide, request), (Value{{"a", "catht"}, {"action", "askJudge"}, {"b", "сфере"}}));
  // The second call repeats the request with the host's answers still in it and adds the choice.
  request["judge"] = "B";
  const Value replaced = call_json(pelko_layout_fix_decide, request);
  EXPECT_EQ(replaced.at("text"), "сфере ");
  EXPECT_EQ(replaced.at("switchTo"), "ru");
  // A keeps the text on screen, and so does a small b, since the letter must match exactly.
  for (const char* other : {"A", "b"}) {
    request["judge"] = other;
    EXPECT_EQ(call_json(pelko_layout_fix_decide, request), keep) << other;
  }
}

TEST(LayoutFixWordDecision, FileNameOnACyrillicLayoutIsReplacedOnlyWhenTheHostRejectsTheCyrillicReading) {
  Value request = typed_request("readme.md", us_keyboard, "ru");
  // The full stop key types ю on the Russian layout, so the file name shows as one Cyrillic word,
  // and that is the only reading to look up.
  EXPECT_EQ(call_json(pelko_layout_fix_candidates, request),
            (Value{{"check", {{{"language", "ru"}, {"word", "куфвьуюьв"}}}}, {"skip", nullptr}}));
  // Without an answer from the host the Cyrillic reading may still be a word, so nothing happens.
  EXPECT_EQ(call_json(pelko_layout_fix_decide, request), keep);
  request["known"] = {{{"language", "ru"}, {"word", "куфвьуюьв"}, {"known", false}}};
  // Nine characters and the space go. The null switchTo leaves the layout as it is: the name is
  // corrected but the user goes on in Russian.
  EXPECT_EQ(call_json(pelko_layout_fix_decide, request),
            (Value{{"action", "replace"},
                   {"deleteCount", 10},
                   {"switchTo", nullptr},
                   {"text", "readme.md "},
                   {"undo", {{"deleteCount", 10}, {"switchTo", nullptr}, {"text", "куфвьуюьв "}}}}));
  // A final full stop stays apart from the name.
  request = typed_request("readme.md.", us_keyboard, "ru");
  request["known"] = {{{"language", "ru"}, {"word", "куфвьуюьв"}, {"known", false}}};
  // The look-up is the same as without the final stop, which is added back after the name.
  EXPECT_EQ(call_json(pelko_layout_fix_decide, request).at("text"), "readme.md. ");
}

TEST(LayoutFixWordDecision, SymbolsTypedOnACyrillicLayoutBecomeTheirPunctuation) {
  const Value brackets = typed_request("<>", us_keyboard, "ru");
  // The keys show as БЮ, but there is no word to look up, so the decision can be made without the
  // host.
  EXPECT_EQ(call_json(pelko_layout_fix_candidates, brackets), (Value{{"check", Value::array()}, {"skip", nullptr}}));
  EXPECT_EQ(call_json(pelko_layout_fix_decide, brackets),
            (Value{{"action", "replace"},
                   {"deleteCount", 3},
                   {"switchTo", nullptr},
                   {"text", "<> "},
                   {"undo", {{"deleteCount", 3}, {"switchTo", nullptr}, {"text", "БЮ "}}}}));
  // One such key alone is a letter, unless it follows a visible character.
  Value single = typed_request("<", us_keyboard, "ru");
  // Only this one text is ruled out; a keep, which has no text at all, passes as well.
  EXPECT_NE(call_json(pelko_layout_fix_decide, single).value("text", ""), "< ");
  single["previousBoundary"] = "2s";
  EXPECT_EQ(call_json(pelko_layout_fix_decide, single).at("text"), "< ");
  // In a terminal nothing is read as punctuation.
  Value terminal = brackets;
  terminal["terminal"] = true;
  EXPECT_NE(call_json(pelko_layout_fix_decide, terminal).value("text", ""), "<> ");
}

// Both sets accept the Cyrillic reading, so it is the guard that keeps the word, not a refusal by
// the host.
TEST(LayoutFixWordDecision, ShortWordsAreGuarded) {
  // One letter typed on the English layout never becomes a Cyrillic letter.
  EXPECT_EQ(converse_knowing(typed_request("f", us_keyboard, "us"), {{"ru", "а"}}), keep);
  // A listed two-letter English word stays whatever the host says.
  EXPECT_EQ(converse_knowing(typed_request("ok", us_keyboard, "us"), {{"ru", "щл"}}), keep);
}

TEST(LayoutFixWordDecision, NearMissTypedInTheOtherLayoutIsRepairedToItsWord) {
  // The host knows none of the words in most cases below, so the corrections have to come from
  // these word lists.
  load_real_lexicons();
  // The typed word has т where и belongs, on the key next to it. The correction changes layout and
  // letter in one step, while the undo returns the keys as they were shown, "ghndtn".
  EXPECT_EQ(converse_knowing(typed_request("пртвет", ru_keyboard, "us"), {}),
            (Value{{"action", "replace"},
                   {"deleteCount", 7},
                   {"switchTo", "ru"},
                   {"text", "привет "},
                   {"undo", {{"deleteCount", 7}, {"switchTo", "us"}, {"text", "ghndtn "}}}}));
  // The capital survives the correction. A reading the host knows is taken unchanged, even with a
  // more common word one letter away. In the last case the text on screen is as near to an English
  // word as the other reading is to a Russian one, so it stays.
  const struct {
    const char* name;
    std::string_view word;
    const Keyboard& typed_on;
    const char* active;
    std::set<std::pair<std::string, std::string>> host_knows;
    Value text;  // null: kept
  } cases[] = {
      {"capitalised", "Пртвет", ru_keyboard, "us", {}, "Привет "},
      {"Ukrainian layout active", "слоао", uk_keyboard, "us", {}, "слово "},
      {"English on the Russian layout", "peopke", us_keyboard, "ru", {}, "people "},
      {"English on the Ukrainian layout", "abiut", us_keyboard, "uk", {}, "about "},
      {"the reading the host knows is taken as it is", "пртвет", ru_keyboard, "us", {{"ru", "пртвет"}}, "пртвет "},
      {"the typed cutls is itself a slip of an English word", "сгеды", ru_keyboard, "us", {}, nullptr},
  };
  for (const auto& c : cases) {
    const Value answer = converse_knowing(typed_request(c.word, c.typed_on, c.active), c.host_knows);
    if (c.text.is_null()) {
      EXPECT_EQ(answer, keep) << c.name;
    } else {
      // A missing text falls back to null, which differs from the expected string and fails the
      // case.
      EXPECT_EQ(answer.value("text", Value()), c.text) << c.name;
    }
  }
  // Between the two Cyrillic layouts no near miss is looked for.
  Value cyrillic = typed_request("ноаый", ru_keyboard, "uk");
  cyrillic["pairs"] = {"ru-uk", "en-ru"};
  EXPECT_EQ(converse_knowing(cyrillic, {}), keep);
}

TEST(LayoutFixWordDecision, BetweenTheCyrillicLayoutsOnlyAConfirmedReadingReplaces) {
  // The Russian layout is active throughout, and the answers are passed in as given, which lets a
  // case leave one out.
  const auto decide = [](std::string_view word, const Keyboard& typed_on, const Value& known) {
    Value request = typed_request(word, typed_on, "ru");
    request["pairs"] = {"ru-uk", "en-ru"};
    request["known"] = known;
    return call_json(pelko_layout_fix_decide, request);
  };
  const auto answer = [](const char* language, const char* word, bool known) {
    return Value{{"language", language}, {"word", word}, {"known", known}};
  };
  // The і key types ы on the Russian layout, so "привіт" shows as "привыт". With no answers, or
  // with both readings known, nothing speaks for a change. The Ukrainian reading has to be known
  // and the Russian one rejected.
  EXPECT_EQ(decide("привіт", uk_keyboard, Value::array()), keep);
  EXPECT_EQ(decide("привіт", uk_keyboard, {answer("uk", "привіт", true), answer("ru", "привыт", true)}), keep);
  const Value replaced = decide("привіт", uk_keyboard, {answer("uk", "привіт", true), answer("ru", "привыт", false)});
  EXPECT_EQ(replaced.at("text"), "привіт ");
  EXPECT_EQ(replaced.at("switchTo"), "uk");
  // A lone ы is the Ukrainian і; a lone э stays Russian.
  EXPECT_EQ(decide("і", uk_keyboard, Value::array()).at("text"), "і ");
  EXPECT_EQ(decide("э", ru_keyboard, Value::array()), keep);
}

TEST(LayoutFixWordDecision, ArrayFormReadsInDeclarationOrder) {
  const Value object = typed_request("привет", ru_keyboard, "us");
  // The tenth member is the list of host answers, at index 9. In this key numbering the space is
  // 57, not 49 as in typo_test_layouts.h.
  const Value array = Value::array({object.at("keys"), "57", nullptr, nullptr, "us", object.at("layouts"),
                                    object.at("pairs"), Value::array(), Value::array(),
                                    {{{"language", "ru"}, {"word", "привет"}, {"known", true}}}});
  Value with_known = object;
  with_known["known"] = array[9];
  // The array ends before this member, so the object must drop it for the two forms to say the
  // same thing.
  with_known.erase("keyPositions");
  EXPECT_EQ(call_json(pelko_layout_fix_decide, array), call_json(pelko_layout_fix_decide, with_known));
  EXPECT_EQ(call_json(pelko_layout_fix_decide, array).at("text"), "привет ");
}

TEST(LayoutFixWordCandidates, ShortReadingsOfTheTypedWordAskForTheFirstCorrection) {
  const auto check = [](std::string_view word, const Keyboard& typed_on, const char* active, const Value& pairs) {
    Value request = typed_request(word, typed_on, active);
    request["pairs"] = pairs;
    return call_json(pelko_layout_fix_candidates, request).at("check");
  };
  // The Cyrillic pair comes first in the second list; it is what makes a slip between Russian and
  // Ukrainian possible.
  const Value english_pairs = {"en-ru", "en-uk"}, cyrillic_pairs = {"ru-uk", "en-ru"};
  // "close" asks the host for its first correction as well. It goes with the reading on screen,
  // "еру", which is short enough, and not with the English one.
  EXPECT_EQ(check("the", us_keyboard, "ru", english_pairs),
            (Value{{{"close", true}, {"language", "ru"}, {"word", "еру"}}, {{"language", "en"}, {"word", "the"}}}));
  // Five letters or more: only when a Cyrillic slip is possible.
  EXPECT_EQ(check("people", us_keyboard, "ru", english_pairs),
            (Value{{{"language", "ru"}, {"word", "зущзду"}}, {{"language", "en"}, {"word", "people"}}}));
  // Six letters would be too long for "close", but with this pair ы may stand for і, so it is
  // asked for again.
  EXPECT_EQ(check("привіт", uk_keyboard, "ru", cyrillic_pairs),
            (Value{{{"close", true}, {"language", "ru"}, {"word", "привыт"}},
                   {{"language", "en"}, {"word", "ghbdsn"}},
                   {{"language", "uk"}, {"word", "привіт"}}}));
  // The same letters on both Cyrillic layouts are asked in both languages.
  EXPECT_EQ(check("привет", ru_keyboard, "ru", cyrillic_pairs),
            (Value{{{"language", "ru"}, {"word", "привет"}},
                   {{"language", "uk"}, {"word", "привет"}},
                   {{"language", "en"}, {"word", "ghbdtn"}}}));
}

TEST(LayoutFixWordDecision, LongWordsAndLongNamesAnswerInLinearTime) {
  // No clock is read here: time that grew with the square of the length would show as a test that
  // hardly ends.
  std::string letters(20000, 'a');
  EXPECT_EQ(call_json(pelko_layout_fix_decide, typed_request(letters, us_keyboard, "us")), keep);
  std::string name = "readme";
  // Alternates .txt and .md, which makes a name of about 17500 characters with 5000 dots. A scan
  // begun anew at each dot would be far too slow.
  for (int i = 0; i < 5000; ++i) name += i % 2 ? ".md" : ".txt";
  Value request = typed_request(name, us_keyboard, "ru");
  // Only the shape of the answers matters here, not what is decided about such a name.
  EXPECT_TRUE(call_json(pelko_layout_fix_candidates, request).is_object());
  EXPECT_TRUE(call_json(pelko_layout_fix_decide, request).is_object());
}

}  // namespace
}  // namespace pelko::testing
