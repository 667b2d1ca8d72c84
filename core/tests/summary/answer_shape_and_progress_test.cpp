/*
 * Checks three small groups of JSON entry points: the reason given for an unusable summary answer,
 * the progress rows with their fractions, and the rule and texts of the AI notice. Tables of
 * requests carry most of the checks, and the exact boundaries (39 and 40 characters, 199 and 200
 * tokens) are tested on both sides. For progress, stages makes the call and states flattens the
 * returned rows into one string, so that a single comparison covers stage order and state.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(SummaryAnswerShape, Reasons) {
  struct Case {
    std::string answer;
    const char* reason;
  };
  // Thirty-nine two-byte letters make 78 bytes, so a limit of 40 counted in bytes instead of
  // characters would give the wrong reason.
  const std::string cyrillic_39 = [] {
    std::string text;
    for (int i = 0; i < 39; ++i) text += "я";
    return text;
  }();
  // Length is measured after trimming: 39 letters with blanks around them are still below 40. A
  // bracket outweighs length, so 60 letters followed by "[" remain a model failure.
  const Case cases[] = {
      {" \n\t ", "empty"},
      {std::string(39, 'a'), "modelFailure"},
      {std::string(40, 'a'), "refusedContent"},
      {"  " + std::string(39, 'a') + "\n", "modelFailure"},
      {cyrillic_39, "modelFailure"},
      {cyrillic_39 + "я", "refusedContent"},
      {std::string(60, 'a') + "[", "modelFailure"},
      {"{", "modelFailure"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_summary_answer_shape, {{"answer", c.answer}}), Value({{"reason", c.reason}})) << c.answer;
  }
  EXPECT_FALSE(call(pelko_summary_answer_shape, R"({"answer":1})"));
}

Value stages(const Value& request) { return call_json(pelko_summary_progress_stages, request); }

// Each pair is followed by a space, the last one too, so the expected strings must end with a
// space.
std::string states(const Value& answer) {
  std::string text;
  for (const auto& row : answer["rows"]) text += row["stage"].get<std::string>() + "=" + row["state"].get<std::string>() + " ";
  return text;
}

TEST(SummaryProgress, StagesAndShares) {
  EXPECT_EQ(call(pelko_summary_progress_stages, "{}"),
            R"({"overall":0.0,"rows":[{"stage":"reading","state":"pending"},{"stage":"rendering","state":"pending"}],)"
            R"("stageFraction":null,"stages":["reading","rendering"]})");
  // The composing stage appears with two passes; the empty request above shows only reading and
  // rendering.
  const Value all = {{"passes", 2}, {"classifies", true}, {"ranks", true}, {"enriches", true}};
  EXPECT_EQ(stages(all)["stages"], Value({"reading", "classifying", "ranking", "enriching", "composing", "rendering"}));

  struct Case {
    const char* name;
    Value request;
    Value fraction;
    double overall;
    const char* rows;
  };
  // The processed count includes the chunk in work: 3 of 4 with half a chunk done gives (3 - 1 +
  // 0.5) / 4 = 0.625. A chunk's share is capped at 0.985, so the last of four reaches 3.985 / 4 =
  // 0.99625 while merging. A total of 0 gives 0.0 instead of a division. When the step's own pass
  // is off, reading stays active with fraction 1.0, but overall still follows the step, as in 0.9
  // for classifying.
  const Case cases[] = {
      {"extracting", {{"step", "extracting"}, {"processed", 3}, {"total", 4}, {"chunkProgress", 0.5}}, 0.625, 0.625,
       "reading=active rendering=pending "},
      {"merging caps the chunk", {{"step", "merging"}, {"processed", 4}, {"total", 4}, {"chunkProgress", 1}}, 0.99625,
       0.99625, "reading=active rendering=pending "},
      {"no chunks", {{"step", "extracting"}, {"total", 0}}, 0.0, 0.0, "reading=active rendering=pending "},
      {"pass that is off", {{"step", "classifying"}, {"ranks", true}}, 1.0, 0.9,
       "reading=active ranking=pending rendering=pending "},
      {"rendering", {{"step", "rendering"}, {"classifies", true}}, 1.0, 1.0,
       "reading=done classifying=done rendering=active "},
      {"ranking shown", {{"step", "ranking"}, {"ranks", true}}, nullptr, 0.91,
       "reading=done ranking=active rendering=pending "},
      {"completed", {{"step", "completed"}}, nullptr, 0.0, "reading=pending rendering=pending "},
      {"reused facts", {{"step", "extracting"}, {"reusesFacts", true}, {"processed", 1}, {"total", 2}}, 1.0, 0.0,
       "rendering=active "},
      {"passes 2.0 is no number of passes", {{"passes", 2.0}, {"step", "composing"}}, 1.0, 0.95,
       "reading=active rendering=pending "},
  };
  for (const auto& c : cases) {
    const Value answer = stages(c.request);
    // A null fraction means no share is known, which differs from 0.0, so it is checked before the
    // value is read as a double.
    if (c.fraction.is_null()) {
      EXPECT_TRUE(answer["stageFraction"].is_null()) << c.name;
    } else {
      EXPECT_DOUBLE_EQ(answer["stageFraction"].get<double>(), c.fraction.get<double>()) << c.name;
    }
    EXPECT_DOUBLE_EQ(answer["overall"].get<double>(), c.overall) << c.name;
    EXPECT_EQ(states(answer), c.rows) << c.name;
  }
  EXPECT_FALSE(call(pelko_summary_progress_stages, "[]"));
}

TEST(SummaryAiNotice, ConstantsAndRule) {
  EXPECT_EQ(call(pelko_ai_disclosure_required, R"({"tokenCount":199})"), R"({"required":false})");
  EXPECT_EQ(call(pelko_ai_disclosure_required, R"({"tokenCount":200})"), R"({"required":true})");
  // The count must be a non-negative integer: 200.0 is refused although its value equals the
  // threshold.
  for (const char* refused : {R"({"tokenCount":200.0})", R"({"tokenCount":-1})", "{}"}) {
    EXPECT_FALSE(call(pelko_ai_disclosure_required, refused)) << refused;
  }
  struct Case {
    const char* request;
    const char* language;
  };
  // A missing or non-string language gives "ru", while a string that names no supported language
  // gives the fallback "en". Case is ignored.
  for (const Case& c : {Case{"{}", "ru"}, Case{R"({"language":5})", "ru"}, Case{R"({"language":"de"})", "en"},
                        Case{R"({"language":"uk"})", "uk"}, Case{R"({"language":"EN"})", "en"}}) {
    const Value answer = *json::parse(*call(pelko_ai_disclosure_constants, c.request));
    EXPECT_EQ(answer["language"], c.language) << c.request;
    EXPECT_EQ(answer["disclosure"], answer["disclosures"][c.language]);
    EXPECT_EQ(answer["tokenThreshold"], 200);
    EXPECT_EQ(answer["fallbackLanguage"], "en");
  }
  EXPECT_EQ(call_json(pelko_ai_disclosure_constants, Value::object())["disclosure"],
            "Этот пересказ встречи создан искусственным интеллектом.");
  EXPECT_FALSE(call(pelko_ai_disclosure_constants, "[]"));
}

}  // namespace
}  // namespace pelko::testing
