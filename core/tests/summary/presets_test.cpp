/*
 * Checks the tables behind a summary request: the form of each preset, the guidance for each level
 * of detail, and the choice between engines. Replies are mostly compared as whole JSON texts, so a
 * changed member order or number format fails too. Unknown names fall back to a default, while
 * wrongly typed or missing required members are refused.
 */
#include <gtest/gtest.h>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(SummaryPresets, FormOfEachPreset) {
  struct Case {
    const char* preset;
    const char* form;
  };
  // Shared by two rows, because the capitalised `Standard` yields the same form as `standard`.
  const char* standard = R"({"passes":1,"presentation":"bullets","proseShape":null,)"
                         R"("sections":["topic","decision","action","risk","openQuestion"],"timestamps":true})";
  // The bullet presets take one pass, keep timestamps and have no prose shape. The prose presets
  // take two passes, drop timestamps and name their shape. An empty `sections` list is a valid
  // form.
  const Case cases[] = {
      {"standard", standard},
      {"Standard", standard},
      {"brief", R"({"passes":1,"presentation":"bullets","proseShape":null,"sections":[],"timestamps":true})"},
      {"lecture", R"({"passes":1,"presentation":"bullets","proseShape":null,"sections":["topic"],"timestamps":true})"},
      {"essay", R"({"passes":2,"presentation":"prose","proseShape":"paragraphs","sections":[],"timestamps":false})"},
      {"topicChapters",
       R"({"passes":2,"presentation":"prose","proseShape":"chapters","sections":[],"timestamps":false})"},
      {"followUpEmail", R"({"passes":2,"presentation":"prose","proseShape":"letter",)"
                        R"("sections":["decision","action","openQuestion"],"timestamps":false})"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_summary_format, json::write({{"preset", c.preset}})), c.form) << c.preset;
  EXPECT_FALSE(call(pelko_summary_format, R"({"preset":3})"));
}

TEST(SummaryPresets, DetailGuidance) {
  const std::string normal_english =
      R"({"level":"normal","outputBudgetMultiplier":1.0,"promptGuidance":"Keep each \"text\" to one complete )"
      R"(sentence naming the specifics that were spoken. Example: \"The release was moved to Friday because the API )"
      R"(integration was not finished.\""})";
  // `Detailed` with a capital is no known level and `de` no supported language, so this equals the
  // reply to an empty request.
  EXPECT_EQ(call(pelko_summary_detail, R"({"level":"Detailed","language":"de"})"), normal_english);
  EXPECT_EQ(call(pelko_summary_detail, "{}"), normal_english);
  // Brief shortens the wording only; its output budget stays at 1.0, the same as normal.
  EXPECT_EQ(call(pelko_summary_detail, R"({"level":"brief","language":"uk"})"),
            "{\"level\":\"brief\",\"outputBudgetMultiplier\":1.0,\"promptGuidance\":\"Keep each \\\"text\\\" to one "
            "short clause \u2014 the shortest phrasing that still identifies what happened. Example: "
            "\\\"Реліз перенесли на п\u2019ятницю.\\\"\"}");
  const Value detailed = call_json(pelko_summary_detail, {{"level", "detailed"}, {"language", "ru"}});
  // Only the detailed level tested here raises the output budget, to 1.8 times.
  EXPECT_EQ(detailed["outputBudgetMultiplier"], 1.8);
  EXPECT_TRUE(detailed["promptGuidance"].get<std::string>().starts_with(
      "Give each \"text\" two or three sentences. Example: \"Релиз перенесли на пятницу. Алексей"));
}

TEST(SummaryPresets, EngineChoice) {
  struct Case {
    Value request;
    const char* answer;
  };
  // With `appleOnly` and nothing available, the local engine is used and the choice is locked. If
  // it is available the choice stays open, and without a `mode` the local engine is used.
  const Case cases[] = {
      {{{"mode", "appleOnly"}, {"isAppleAvailable", false}},
       R"({"isChangeable":false,"reasonKey":"meeting.summary.engine.appleMissing","usesLocal":true})"},
      {{{"mode", "appleOnly"}, {"isAppleAvailable", true}},
       R"({"isChangeable":true,"reasonKey":"meeting.summary.engine.hint","usesLocal":false})"},
      {{{"isAppleAvailable", true}}, R"({"isChangeable":true,"reasonKey":"meeting.summary.engine.hint","usesLocal":true})"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_summary_engine_choice, json::write(c.request)), c.answer);
  // `mode` may be left out, but `isAppleAvailable` may not.
  EXPECT_FALSE(call(pelko_summary_engine_choice, R"({"mode":"localOnly"})"));
}

}  // namespace
}  // namespace pelko::testing
