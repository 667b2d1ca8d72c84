/*
 * Plays the host's side of typo correction. A first call holding just the typed keys is answered
 * with "ask"; a second adds the spell checker's verdict and guesses and gets keep, replace or,
 * with a known scorer named, a list to score. The scores then go back with the same request.
 * Later, when more words have followed, the recheck offers the corrected word and its alternatives
 * to a judge and may replace the text once more. The tests resend the whole request with members
 * added, so the request itself carries the conversation.
 */
#include <gtest/gtest.h>

#include "entry_call.h"
#include "json/keys.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/typo/request.h"
#include "layout_fix_test_layouts.h"
#include "typo_test_layouts.h"

namespace pelko::testing {
namespace {

using json::Value;

// The first call for a word typed on the US layout and ended by the space key.
Value typo_request(std::string_view typed) {
  return {{"keys", us_keys(typed)}, {"boundary", "49"}, {"active", "us"}, {"layouts", {us_typo_layout()}}};
}

// The presence of typedKnown is what marks the second call; here the spell checker did not know
// the typed word.
Value second_call(std::string_view typed, Value guesses) {
  Value request = typo_request(typed);
  request["typedKnown"] = false;
  request["guesses"] = std::move(guesses);
  return request;
}

// Takes the request by value, so switching on explanations does not leak into the caller's copy.
// Returns the reason for a keep, or empty text if the answer has none.
std::string why(Value request) {
  request["explain"] = true;
  const Value answer = call_json(pelko_layout_fix_typo, request);
  EXPECT_EQ(answer["action"], "keep") << json::write(answer);
  return answer.value("why", "");
}

TEST(LayoutFixTypo, RequestReading) {
  using layout_fix::parse_typo_request;
  // Only json::Refused counts as a refusal; another exception would escape and fail the test. The
  // text must be valid JSON, because the parse result is dereferenced unchecked.
  const auto reads = [](const char* text) {
    try {
      parse_typo_request(*json::parse(text));
      return true;
    } catch (const json::Refused&) {
      return false;
    }
  };
  EXPECT_TRUE(reads(R"({"keys":[],"active":"x","layouts":[]})"));
  // A null boundary is accepted, and lookBack is not required to be a number at this stage.
  EXPECT_TRUE(reads(R"({"keys":[],"active":"x","layouts":[],"boundary":null,"lookBack":{"a":1}})"));
  // The array form needs at least keys, boundary, active and layouts, and holds sixteen members at
  // most, as the next request does.
  EXPECT_TRUE(reads(R"([[],null,"x",[]])"));
  EXPECT_TRUE(reads(R"([[],null,"x",[],null,null,[],[],null,null,[],false,null,null,{},false])"));
  // Three members are too few and seventeen too many. Null is refused for "bold", unlike for
  // "boundary", and a history entry without keys is refused as well.
  for (const char* bad :
       {R"([[],null,"x"])", R"([[],null,"x",[],null,null,[],[],null,null,[],false,null,null,{},false,1])",
        R"({"keys":[],"active":"x","layouts":[],"bold":null})", R"({"keys":[],"active":"x"})",
        R"({"keys":[1],"active":"x","layouts":[]})", R"({"keys":[],"active":"x","layouts":[],"guesses":[1]})",
        R"({"keys":[],"active":"x","layouts":[],"typedKnown":"no"})",
        R"({"keys":[],"active":"x","layouts":[],"scores":["1"]})",
        R"({"keys":[],"active":"x","layouts":[],"keyPositions":{"0":1}})",
        R"({"keys":[],"active":"x","layouts":[],"history":[{"boundary":"49"}]})", R"("keys")"}) {
    EXPECT_FALSE(reads(bad)) << bad;
  }
  // Whole numbers among the scores are read as doubles.
  EXPECT_EQ(parse_typo_request(*json::parse(R"({"keys":[],"active":"x","layouts":[],"scores":[1,2.5]})")).scores,
            (std::vector<double>{1.0, 2.5}));
}

// These requests get a null answer, not a keep: a keep means that the word was judged.
TEST(LayoutFixTypo, MalformedRequestsAnswerNull) {
  Value no_active = second_call("thier", {"their"});
  // The active layout must be among the layouts sent, in bold mode too.
  no_active["active"] = "fr";
  Value bold_no_active = no_active;
  bold_no_active["bold"] = true;
  Value guesses_without_verdict = typo_request("thier");
  // Guesses without typedKnown are half of a second call, so the request is refused even though
  // the list is empty.
  guesses_without_verdict["guesses"] = Value::array();
  Value bad_key = typo_request("thier");
  // A key is a number with an optional suffix such as "s" for Shift; "17x" cannot be read.
  bad_key["keys"].push_back("17x");
  Value bad_boundary = typo_request("thier");
  // Named boundaries are written in small letters.
  bad_boundary["previousBoundary"] = "Tab";
  for (const Value& request : {no_active, bold_no_active, guesses_without_verdict, bad_key, bad_boundary}) {
    EXPECT_FALSE(call(pelko_layout_fix_typo, json::write(request))) << json::write(request);
  }
  EXPECT_FALSE(call(pelko_layout_fix_typo, "{\"keys\":"));
  EXPECT_FALSE(call(pelko_layout_fix_typo, static_cast<const char*>(nullptr)));
}

TEST(LayoutFixTypo, StandardConversationAsksThenReplacesWithUndo) {
  const Value ask = call_json(pelko_layout_fix_typo, typo_request("thier"));
  EXPECT_EQ(ask, (Value{{"action", "ask"}, {"word", "thier"}, {"language", "en"}, {"variants", Value::array()}}));

  // Six characters go: five letters and the space that ended the word. The undo deletes the six of
  // "their " in turn. "there" is more than one edit away from "thier", so it is not offered as an
  // alternative.
  EXPECT_EQ(call_json(pelko_layout_fix_typo, second_call("thier", {"their", "there"})),
            (Value{{"action", "replace"},
                   {"deleteCount", 6},
                   {"text", "their "},
                   {"alternatives", Value::array()},
                   {"undo", {{"deleteCount", 6}, {"text", "thier "}}}}));

  // Edges that screening trims stay as typed around the correction.
  const Value quoted = call_json(pelko_layout_fix_typo, second_call("'thier", {"their"}));
  EXPECT_EQ(quoted["text"], "'their ");
  // The apostrophe, five letters and the space.
  EXPECT_EQ(quoted["deleteCount"], 7);
  EXPECT_EQ(quoted["undo"], (Value{{"deleteCount", 7}, {"text", "'thier "}}));

  // Without "explain" no answer carries a reason.
  EXPECT_EQ(call_json(pelko_layout_fix_typo, second_call("xqzv", Value::array())), (Value{{"action", "keep"}}));
}

// Each request departs from one that would be replaced, so the reason names the check that stopped
// it. The texts are compared whole.
TEST(LayoutFixTypo, ScreeningRefusalsExplainThemselves) {
  struct Case {
    Value request;
    const char* why;
  };
  Value skipped = second_call("thier", {"their"});
  skipped["skipLayouts"] = {"us"};
  Value unended = second_call("thier", {"their"});
  unended.erase("boundary");
  Value at_sign = second_call("thier", {"their"});
  // On this layout 19s types @ and 41s types a colon. Either one beside the word suggests an
  // address or path.
  at_sign["boundary"] = "19s";
  Value after_colon = second_call("thier", {"their"});
  after_colon["previousBoundary"] = "41s";
  Value untyped = second_call("thier", {"their"});
  // Key 99 is well formed but has no symbol in the table, so the word is kept, whereas the
  // unreadable "17x" above got a null answer.
  untyped["keys"].push_back("99");
  // The word is also in capitals, yet the reason is the dictionary: that check comes before the
  // one for case.
  Value known = second_call("THIER", {"their"});
  known["typedKnown"] = true;
  Value name = second_call("Thier", {"Their"});
  // The word before ended with a plain space, so the capital in "Thier" is taken for a name.
  name["history"] = {{{"keys", us_keys("said")}, {"boundary", "49"}, {"spaceAfter", false}}};
  Value sentence_start = name;
  // A full stop with a space after it makes the same capital the start of a sentence.
  sentence_start["history"][0]["boundary"] = "47";
  sentence_start["history"][0]["spaceAfter"] = true;
  Value never = second_call("thier", {"their"});
  // The list is matched without regard to case.
  never["neverWords"] = {"THIER"};
  const Case cases[] = {
      {skipped, "отключено или раскладка в skipLayouts"},
      {unended, "слово не кончилось границей"},
      {at_sign, "адрес или путь (@ / \\ :)"},
      {after_colon, "адрес или путь (@ / \\ :)"},
      {untyped, "у клавиши нет символа на раскладке"},
      {known, "словарь знает набранное слово"},
      {second_call("thr", {"the"}), "короче порога: 3 букв < 4 (min_len)"},
      {second_call("th1er", {"their"}), "буквы не языка раскладки"},
      {second_call("THIER", {"THEIR"}), "ВСЕ ЗАГЛАВНЫЕ или смешанный регистр"},
      {name, "заглавная не в начале предложения (имя)"},
      {never, "слово из neverWords"},
      {second_call("help", {"held"}), "набранное есть в списке частоты (typed_in_freq_keeps)"},
      {second_call("thier", {"Thier", "their"}), "подсказка отличается только регистром (имя)"},
  };
  for (const auto& c : cases) EXPECT_EQ(why(c.request), c.why) << json::write(c.request);

  // A capital after a sentence end passes on to the choice.
  EXPECT_EQ(call_json(pelko_layout_fix_typo, sentence_start)["text"], "Their ");
}

TEST(LayoutFixTypo, ChoiceRefusalsAndExplanation) {
  // The reason lists the guesses even when there are none, and each part ends with a semicolon and
  // a space.
  EXPECT_EQ(why(second_call("xqzv", Value::array())), "выбор: нет кандидатов; подсказки macOS []; ");
  // Four guesses fall to four different filters: a digit, the typed word itself, all capitals, and
  // "axqzva", which needs two insertions into "xqzv".
  EXPECT_EQ(why(second_call("xqzv", {"x1", "xqzv", "XQZVA", "axqzva"})),
            "выбор: нет кандидатов; подсказки macOS [\"x1\", \"xqzv\", \"XQZVA\", \"axqzva\"]; "
            "x1 [подсказка 0]: отброшен — буквы не языка раскладки; "
            "xqzv [подсказка 1]: отброшен — то же слово; "
            "XQZVA [подсказка 2]: отброшен — ВСЕ ЗАГЛАВНЫЕ или смешанный регистр; "
            "axqzva [подсказка 3]: отброшен — не одна правка (или замена не на соседнюю клавишу)");
}

TEST(LayoutFixTypo, ScorerAsksForScoresThenDecides) {
  Value request = second_call("thier", {"their", "there", "th1r"});
  // Naming a known model turns the choice into two steps: the engine lists candidates, and the
  // host returns a score for each.
  request["scorer"] = "qwen3-0.6b";
  request["history"] = {{{"keys", us_keys("i")}, {"boundary", "49"}, {"spaceAfter", true}}};
  const Value score = call_json(pelko_layout_fix_typo, request);
  ASSERT_EQ(score["action"], "score") << json::write(score);
  EXPECT_EQ(score["left"], "i ");  // the space key's own space is not doubled
  const Value& candidates = score["candidates"];
  // The typed word comes first, then the usable guesses. The size is only bounded from below
  // because other candidates may follow them.
  ASSERT_GE(candidates.size(), 3u);
  EXPECT_EQ(candidates[0], "thier");
  EXPECT_EQ(candidates[1], "their");
  EXPECT_EQ(candidates[2], "there");

  request["scores"] = Value::array();
  // Scores are matched to candidates by place, so index 1 favours "their".
  for (std::size_t i = 0; i < candidates.size(); ++i) request["scores"].push_back(i == 1 ? 20.0 : 0.0);
  const Value replace = call_json(pelko_layout_fix_typo, request);
  EXPECT_EQ(replace["action"], "replace");
  EXPECT_EQ(replace["text"], "their ");

  // One score more than there are candidates breaks that matching, and the request is refused.
  request["scores"].push_back(1);
  EXPECT_FALSE(call(pelko_layout_fix_typo, json::write(request)));

  // A weak model verdict keeps the word and says why.
  request["scores"] = Value::array();
  // With nothing but zeros no candidate reaches the 4 that the reason names as needed.
  for (std::size_t i = 0; i < candidates.size(); ++i) request["scores"].push_back(0.0);
  const std::string reason = why(request);
  EXPECT_EQ(reason.rfind("модель: лучший «", 0), 0u) << reason;
  EXPECT_NE(reason.find("(нужен 4)"), std::string::npos) << reason;
}

TEST(LayoutFixTypo, ScorerPathOnlyForKnownModelsWithoutBold) {
  // Bold mode passes over the scorer, and model names are matched with their case. Both requests
  // therefore get their replacement at once instead of a list to score.
  for (const auto& [scorer, bold] : {std::pair("qwen3-0.6b", true), std::pair("Qwen3-0.6b", false)}) {
    Value request = second_call("thier", {"their"});
    request["scorer"] = scorer;
    request["bold"] = bold;
    EXPECT_EQ(call_json(pelko_layout_fix_typo, request)["action"], "replace") << scorer;
  }
  // Too long for any lexicon word to come close, so only the typed word is left.
  Value lonely = second_call("qzxqzxqzxqzxqzxqzxqzxqzxqzx", {"th1r"});
  // The only guess contains a digit and is filtered out, so nothing is left to compare with the
  // typed word.
  lonely["scorer"] = "term-judge-qwen3-1.7b-v1";
  EXPECT_EQ(why(lonely), "модель: кроме набранного нет кандидатов (подсказки macOS [\"th1r\"], формы словаря не нашлись)");
}

// The recheck exchange: "hlep" was fixed to "help"; then "world" followed.
Value recheck_request() {
  Value world{{"keys", us_keys("world")}, {"boundary", "49"}};
  Value said{{"keys", us_keys("said")}, {"boundary", "49"}};
  Value i{{"keys", us_keys("I")}, {"boundary", "49"}};
  return {{"active", "us"},         {"layouts", {us_typo_layout()}}, {"word", "help"},
          {"typed", "hlep"},        {"alternatives", {"hello", "held"}}, {"boundary", "49"},
          {"after", {world}},       {"history", {said, i}}};
}

TEST(LayoutFixTypoRecheck, AsksTheJudgeThenReplacesWithUndo) {
  Value request = recheck_request();
  // The text after the word begins with the word's own boundary. The options start with the
  // present word, followed by the alternatives.
  EXPECT_EQ(call_json(pelko_layout_fix_typo_recheck, request),
            (Value{{"action", "askJudge"},
                   {"before", "I said "},
                   {"word", "help"},
                   {"after", " world "},
                   {"options", {"help", "hello", "held"}}}));
  request["judge"] = "hello";
  // "help " and "world " make 11 characters to delete, and the new text has 12, which the undo
  // deletes. The undo brings back "hlep" as typed, not the first correction. historyUsed counts
  // the one following word that was retyped.
  EXPECT_EQ(call_json(pelko_layout_fix_typo_recheck, request),
            (Value{{"action", "replace"},
                   {"deleteCount", 11},
                   {"text", "hello world "},
                   {"historyUsed", 1},
                   {"undo", {{"deleteCount", 12}, {"text", "hlep world "}}}}));

  // Punctuation around the word moves into the context on either side, so the judge sees the bare
  // word. The replacement and the undo put it back.
  request["word"] = "(help,";
  request["typed"] = "(hlep,";
  request.erase("judge");
  const Value ask = call_json(pelko_layout_fix_typo_recheck, request);
  EXPECT_EQ(ask["before"], "I said (");
  EXPECT_EQ(ask["after"], ", world ");
  request["judge"] = "hello";
  const Value replace = call_json(pelko_layout_fix_typo_recheck, request);
  EXPECT_EQ(replace["text"], "(hello, world ");
  EXPECT_EQ(replace["undo"]["text"], "(hlep, world ");
}

TEST(LayoutFixTypoRecheck, KeepsOrRefuses) {
  const Value world{{"keys", us_keys("world")}, {"boundary", "49"}};
  // Starts from the exchange that leads to askJudge and changes one member, so a different outcome
  // comes from that member.
  const auto with = [](const char* key, Value value) {
    Value request = recheck_request();
    request[key] = std::move(value);
    return request;
  };
  // A full stop with a space closes the sentence and with it the recheck, unless lookBack gives an
  // explicit number of words.
  Value full_stop = with("boundary", "47");
  full_stop["spaceAfter"] = true;
  Value full_stop_counted = full_stop;
  full_stop_counted["lookBack"] = 3;
  // A line break with another word after it keeps the text as it is; a break that ends the
  // following text does not.
  Value line_break = with("after", {Value{{"keys", us_keys("a")}, {"boundary", "enter"}}, world});
  Value last_line_break = with("after", {Value{{"keys", us_keys("a")}, {"boundary", "enter"}}});
  // Key 99 has no symbol here, but the supplied text takes its place. Without that text the word
  // is kept.
  Value emoji = with("after", {Value{{"keys", {"99"}}, {"boundary", "49"}, {"text", "\U0001F600"}}});
  emoji["judge"] = "hello";
  struct Case {
    Value request;
    const char* action;  // null for a null answer
  };
  // Three following words are the most without lookBack, and lookBack 1 already refuses two. A
  // judge that names the present word or one not among the options changes nothing. The null rows
  // are malformed: no following word, an unreadable key even with text, a word without letters or
  // in mixed case, or an alternative with a digit.
  const Case cases[] = {
      {with("alternatives", Value::array()), "keep"},
      {with("after", {world, world, world}), "askJudge"},
      {with("after", {world, world, world, world}), "keep"},
      {[&] { Value r = with("after", {world, world}); r["lookBack"] = 1; return r; }(), "keep"},
      {full_stop, "keep"},
      {full_stop_counted, "askJudge"},
      {line_break, "keep"},
      {last_line_break, "askJudge"},
      {with("after", {Value{{"keys", {"99"}}, {"boundary", "49"}}}), "keep"},
      {with("judge", "help"), "keep"},
      {with("judge", "helm"), "keep"},
      {emoji, "replace"},
      {with("after", Value::array()), nullptr},
      {with("after", {Value{{"keys", {"x"}}, {"boundary", "49"}, {"text", "ok"}}}), nullptr},
      {with("word", "..."), nullptr},
      {with("word", "heLlo"), nullptr},
      {with("alternatives", {"b2b"}), nullptr},
      {with("boundary", "Tab"), nullptr},
      {with("active", "ru"), nullptr},
  };
  for (const auto& c : cases) {
    // Uses call because some of these answers are null and have no JSON to read.
    const auto answer = call(pelko_layout_fix_typo_recheck, json::write(c.request));
    if (c.action == nullptr) {
      EXPECT_FALSE(answer) << json::write(c.request);
    } else {
      // Must stop the test on failure, since the next line dereferences the answer.
      ASSERT_TRUE(answer) << json::write(c.request);
      EXPECT_EQ((*json::parse(*answer))["action"], c.action) << json::write(c.request);
    }
  }
  EXPECT_EQ(call_json(pelko_layout_fix_typo_recheck, emoji)["deleteCount"], 8);  // "help" " " and the emoji as 2
}

}  // namespace
}  // namespace pelko::testing
