/*
 * Calls the entry points for timings, for spotting another layout switcher and for the judge
 * prompts, and compares their answers with literals. Requests go in as raw text through call,
 * where a null answer tells a refused request, or as JSON through call_json, where an answer with
 * a null member tells that nothing was found. The question tests and the parse tests belong
 * together: the letters that a question gives its options are the ones a reply is read by. No test
 * depends on another having run.
 */
#include <gtest/gtest.h>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(LayoutFixTimings, ConstantsForAnyParsableRequest) {
  // The answer is compared as text, so the alphabetical order of the members and number forms such
  // as 1.0 and 30.0 are part of the contract.
  const std::string expected =
      R"({"insideWordReadLimitChars":64,"maxWordKeys":64,"modifierWaitMs":500,"sendWatchLifetimeSeconds":1.0,)"
      R"("typoSettleAttempts":4,"typoSettlePauseMs":25,"typoVariantsBudgetMs":15,"undoLifetimeSeconds":30.0,)"
      R"("undoTrailingLimitChars":3})";
  // The request has to parse, but its content does not matter: an object, a null and nested arrays
  // get the same constants.
  EXPECT_EQ(call(pelko_layout_fix_timings, "{} \n"), expected);
  EXPECT_EQ(call(pelko_layout_fix_timings, "null"), expected);
  // The parser's nesting limit lies here: 127 open brackets still parse, one more is refused.
  EXPECT_EQ(call(pelko_layout_fix_timings, std::string(127, '[') + std::string(127, ']')), expected);
  EXPECT_FALSE(call(pelko_layout_fix_timings, std::string(128, '[') + std::string(128, ']')));
  // An unclosed object, text after the value and a byte that is not UTF-8.
  for (const char* request : {"{", "{}a", "\xFF"}) EXPECT_FALSE(call(pelko_layout_fix_timings, request)) << request;
  EXPECT_FALSE(call(pelko_layout_fix_timings, nullptr));
}

// An id matches by a fragment, a name only as a whole, and neither minds the case of letters.
TEST(LayoutFixTimings, OtherSwitchersAreFoundByIdFragmentOrExactName) {
  struct Case {
    const char* name;
    Value request;
    Value found;
  };
  // The fragment for bzz includes its dot: "com.bzz" matches and "combzz" does not, though the
  // latter program is still found once its name is BZZ. A program in array form is id first, then
  // name.
  const Case cases[] = {
      {"id fragment in any case", {{"system", "mac"}, {"running", {{{"id", "com.x.PuntoSwitcher.app"}}}}},
       "Punto Switcher"},
      {"exact name in small letters", {{"system", "mac"}, {"running", {{{"name", "caramba switcher"}}}}},
       "Caramba Switcher"},
      {"a name that only contains it", {{"system", "mac"}, {"running", {{{"name", "my caramba switcher"}}}}}, nullptr},
      {"the dotted fragment", {{"system", "mac"}, {"running", Value::array({Value::array({"com.bzz", nullptr})})}}, "bzz"},
      {"no dot, no match", {{"system", "mac"}, {"running", {{{"id", "combzz"}}}}}, nullptr},
      {"the name bzz alone", {{"system", "mac"}, {"running", {{{"id", "combzz"}, {"name", "BZZ"}}}}}, "bzz"},
      {"capital system", {{"system", "Mac"}, {"running", {{{"id", "puntoswitcher"}}}}}, nullptr},
      {"windows host", {{"system", "windows"}, {"running", {{{"id", "puntoswitcher"}}}}}, nullptr},
      {"empty list", {{"system", "mac"}, {"running", Value::array()}}, nullptr},
      {"the earlier program decides",
       {{"system", "mac"}, {"running", {{{"id", "langswitcher"}}, {{"id", "puntoswitcher"}}}}}, "LangSwitcher"},
      {"nothing named", {{"system", "mac"}, {"running", {{{"name", nullptr}}}}}, nullptr},
  };
  for (const auto& c : cases) {
    // No match is an answer with a null name, unlike the null answer that malformed requests get
    // below.
    EXPECT_EQ(call_json(pelko_layout_fix_other_switcher_match, c.request), (Value{{"name", c.found}})) << c.name;
  }
  // The list of programs is required, its entries must be programs with text ids, and the array
  // form takes neither one member nor three.
  for (const char* request : {R"({"system":"mac"})", R"({"system":"mac","running":[5]})",
                              R"({"system":"mac","running":[{"id":5}]})", R"(["mac"])", R"(["mac",[],1])"}) {
    EXPECT_FALSE(call(pelko_layout_fix_other_switcher_match, request)) << request;
  }
}

TEST(LayoutFixJudge, LayoutQuestionShowsBothReadingsAsTheyAre) {
  // The unknown member "c" is passed over, not refused.
  EXPECT_EQ(call_json(pelko_layout_judge_question, {{"a", "ghbdtn"}, {"b", "привет"}, {"c", 1}}),
            (Value{{"instruction", "Which of the two is a real word someone meant to type? Answer with exactly A or B."},
                   {"text", "A: ghbdtn\nB: привет"}}));
  // The array form gives a and b in order. Empty text and outer white space reach the prompt
  // untrimmed.
  EXPECT_EQ(call_json(pelko_layout_judge_question, Value::array({"", " x\n"}))["text"], "A: \nB:  x\n");
  EXPECT_FALSE(call(pelko_layout_judge_question, R"({"a":"x"})"));
}

// The first word must be exactly a capital A or B. "A B" counts as A, while "A." and "AB" are
// other words and give a null choice.
TEST(LayoutFixJudge, LayoutReplyCountsByItsFirstWord) {
  // The no-break space before B is skipped like other white space. Its literal is split because B
  // is a hex digit and would otherwise be read as part of the \xA0 escape.
  const std::pair<const char*, Value> cases[] = {
      {"A", "a"},       {"  B\n", "b"},     {"A B", "a"},       {"\xC2\xA0" "B", "b"}, {"a", nullptr},
      {"A.", nullptr},  {"AB", nullptr},   {"", nullptr},      {" \t", nullptr},      {"I say A", nullptr},
  };
  for (const auto& [reply, choice] : cases) {
    EXPECT_EQ(call_json(pelko_layout_judge_parse, {{"answer", reply}}), (Value{{"choice", choice}})) << reply;
  }
}

TEST(LayoutFixJudge, TypoQuestionsLetterTheirOptions) {
  // The typed word takes letter A, so the options start at B. The previous words are joined with
  // spaces in the order given, and the typed word closes the text line.
  const Value question = call_json(pelko_typo_judge_question,
                                   {{"typed", "првиет"}, {"previous", {"как", "у", "тебя"}}, {"options", {"привет", "приват"}}});
  EXPECT_EQ(question["text"], "Text: как у тебя првиет\nA: првиет\nB: привет\nC: приват");
  const std::string instruction = question["instruction"];
  // The size counts UTF-8 bytes, so a Cyrillic letter counts as two. Any change in the prompt's
  // wording that alters its length shows up here.
  EXPECT_EQ(instruction.size(), 527u);
  EXPECT_TRUE(instruction.ends_with("\nC: праце"));

  // Twenty-five options and the typed word use up A to Z. A twenty-sixth option would need another
  // letter, so the text becomes null.
  const Value many(std::vector<std::string>(25, "w"));
  EXPECT_TRUE(call_json(pelko_typo_judge_question, {{"typed", "x"}, {"options", many}})["text"].get<std::string>().ends_with(
      "\nZ: w"));
  Value too_many = many;
  too_many.push_back("w");
  EXPECT_EQ(call_json(pelko_typo_judge_question, {{"typed", "x"}, {"options", too_many}})["text"], nullptr);
  EXPECT_EQ(call_json(pelko_typo_judge_question, {{"typed", "x"}, {"options", Value::array()}})["text"], nullptr);

  // The recheck lists the options from A on, without adding the word itself. The phrase loses its
  // outer white space, while the word keeps its leading space, hence the two spaces after "Word:".
  const Value recheck = call_json(pelko_typo_judge_recheck_question,
                                  {{"phrase", "  у меня придел\n"}, {"word", " придел"}, {"options", {"придел", "предел"}}});
  EXPECT_EQ(recheck["text"], "Text: у меня придел\nWord:  придел\nA: придел\nB: предел");
  EXPECT_EQ(recheck["instruction"].get<std::string>().size(), 542u);
  // With no letter spent on a typed word, the same 26 options that were too many above fit here.
  EXPECT_TRUE(call_json(pelko_typo_judge_recheck_question, {{"phrase", ""}, {"word", ""}, {"options", too_many}})["text"]
                  .get<std::string>()
                  .ends_with("\nZ: w"));
  too_many.push_back("w");
  // A single option leaves nothing to choose between, and 27 run past Z.
  for (const Value& options : {Value{"one"}, too_many}) {
    EXPECT_EQ(call_json(pelko_typo_judge_recheck_question, {{"phrase", ""}, {"word", ""}, {"options", options}})["text"],
              nullptr);
  }
  // Options must be a list and previous words must be texts. Leaving "previous" out is allowed, as
  // above, but null is not. The last request lacks its word.
  for (const char* request : {R"({"typed":"x","options":"y"})", R"({"typed":"x","options":[],"previous":[1]})",
                              R"({"typed":"x","options":[],"previous":null})", R"({"phrase":"x","options":[]})"}) {
    const bool typo = std::string_view(request).starts_with(R"({"typed")");
    EXPECT_FALSE(call(typo ? pelko_typo_judge_question : pelko_typo_judge_recheck_question, request)) << request;
  }
}

// The letters follow the typo question: A keeps the typed word, B is the first option, C the
// second. With two options D points past the list and gives a null action.
TEST(LayoutFixJudge, TypoReplyKeepsOrChoosesAnOption) {
  const Value options = {"привет", "приват"};
  struct Case {
    const char* reply;
    Value action;
    Value text;
  };
  const Case cases[] = {{"B", "option", "привет"}, {"C", "option", "приват"}, {"D", nullptr, nullptr},
                        {"A and more", "keep", nullptr}, {"b", nullptr, nullptr}, {"", nullptr, nullptr},
                        {"B.", nullptr, nullptr}};
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_typo_judge_parse, {{"answer", c.reply}, {"options", options}}),
              (Value{{"action", c.action}, {"text", c.text}}))
        << c.reply;
  }
  // Keeping needs no option to point at, so an empty list will do, but the member itself must be
  // present.
  EXPECT_EQ(call_json(pelko_typo_judge_parse, {{"answer", "A"}, {"options", Value::array()}})["action"], "keep");
  EXPECT_FALSE(call(pelko_typo_judge_parse, R"({"answer":"A"})"));
}

}  // namespace
}  // namespace pelko::testing
