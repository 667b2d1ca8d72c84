/*
 * Checks two steps around action items and prose. The first gives an action without an owner the
 * speaker of its cited lines, provided that all of them agree; the second builds the prompt text
 * that sets length, style and a sample for each prose shape. Unknown shapes, details and languages
 * fall back to defaults, but a missing language is refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// Builds a fact that cites lines by id alone. The fixed text `t` lets the test see that other
// members come through unchanged.
Value action(std::initializer_list<const char*> lines, const Value& owner = nullptr, const char* kind = "action") {
  Value evidence = Value::array();
  for (const char* line : lines) evidence.push_back({{"lineID", line}});
  return {{"kind", kind}, {"owner", owner}, {"evidence", evidence}, {"text", "t"}};
}

TEST(SummaryOwnerInference, OwnerOfTheCitedLines) {
  // Holds the awkward inputs: a speaker number on the `me` channel, speaker 0, one id used twice,
  // and an entry that is not an object and has to be skipped.
  const Value lines = {{{"id", "m1"}, {"channel", "me"}},
                       {{"id", "m2"}, {"channel", "me"}, {"speaker", 4}},
                       {{"id", "s3a"}, {"channel", "participants"}, {"speaker", 3}},
                       {{"id", "s3b"}, {"channel", "participants"}, {"speaker", 3}},
                       {{"id", "s2"}, {"channel", "participants"}, {"speaker", 2}},
                       {{"id", "p"}, {"channel", "participants"}, {"speaker", 0}},
                       {{"id", "dup"}, {"channel", "me"}},
                       {{"id", "dup"}, {"channel", "participants"}, {"speaker", 5}},
                       "not a line"};
  struct Case {
    const char* name;
    Value fact;
    Value owner;
  };
  // One doubtful line is enough to leave the owner null: `s2` with `p` fails because speaker 0
  // names nobody, and `s3a` with `nope` fails because the id is unknown. On the `me` channel the
  // speaker number is ignored, so `m1` and `m2` agree on `__me__`. For `dup` the second entry
  // replaces the first.
  const Case cases[] = {
      {"own channel", action({"m1", "m2"}), "__me__"},
      {"one speaker", action({"s3a", "s3b"}), "speaker3"},
      {"two speakers", action({"s2", "s3a"}), nullptr},
      {"an unnumbered line", action({"s2", "p"}), nullptr},
      {"an unknown line", action({"s3a", "nope"}), nullptr},
      {"an owner stays", action({"s3a"}, "speaker2"), "speaker2"},
      {"a blank owner is replaced", action({"s3a"}, "  "), "speaker3"},
      {"a decision", action({"s3a"}, nullptr, "decision"), nullptr},
      {"no evidence", action({}), nullptr},
      {"the later line of an id decides", action({"dup"}), "speaker5"},
  };
  for (const auto& c : cases) {
    const Value answer = call_json(pelko_summary_owner_inference, {{"facts", {c.fact}}, {"lines", lines}});
    // Stops the test here on a wrong size, since the next lines index element 0.
    ASSERT_EQ(answer["facts"].size(), 1u) << c.name;
    EXPECT_EQ(answer["facts"][0]["owner"], c.owner) << c.name;
    EXPECT_EQ(answer["facts"][0]["text"], "t") << c.name;
  }
  EXPECT_EQ(call(pelko_summary_owner_inference, R"({"facts":[],"lines":[]})"), R"({"facts":[]})");
  // A fact that is not an object is handed back as it came instead of being dropped or refused.
  EXPECT_EQ(call(pelko_summary_owner_inference, R"({"facts":[5],"lines":[]})"), R"({"facts":[5]})");
  EXPECT_FALSE(call(pelko_summary_owner_inference, R"({"facts":[]})"));
}

std::string guidance(const char* shape, const char* detail, const char* language) {
  return call_json(pelko_summary_prose_guidance, {{"shape", shape}, {"detail", detail}, {"language", language}})["promptGuidance"];
}

TEST(SummaryProseGuidance, CountStyleAndExample) {
  EXPECT_EQ(guidance("paragraphs", "normal", "en"),
            "Write five to six paragraphs. Write flowing prose, not a list \u2014 no bullet points, no headings, no "
            "timestamps. Each paragraph should read like a short narrative passage, for example: \"The meeting began "
            "with a discussion of testing across several languages. The team confirmed the bot passed more than twenty "
            "checks.\"");
  // The letter shape asks for JSON sections, so its sample is an object with `factIDs`, and the
  // sample sentences follow the summary language.
  EXPECT_EQ(guidance("letter", "brief", "uk"),
            "Group the facts into one to two sections. Write flowing prose inside \"text\" \u2014 no bullet points, no "
            "headings, no timestamps. Each section should read like a short narrative passage, for example one section "
            "as JSON: {\"title\": \"Домовленості\", \"text\": \"Вирішили прогнати повний набір перевірок перед "
            "наступним релізом.\", \"factIDs\": [\"0\", \"3\"]}");
  EXPECT_TRUE(guidance("chapters", "detailed", "ru").starts_with("Group the facts into up to six chapters. Write flowing "
                                                                 "prose inside \"discussed\" and \"decided\""));
  // Shape names are case-sensitive: `Chapters` becomes paragraphs, and the empty detail gives the
  // normal count.
  EXPECT_TRUE(guidance("Chapters", "", "de").starts_with("Write five to six paragraphs."));
  // An unknown detail and language do not disturb a valid shape: the sample keeps its chapter
  // members and is in English.
  EXPECT_TRUE(guidance("chapters", "x", "de").ends_with("\"decided\": \"Decided to run the full check suite before the "
                                                        "next release.\", \"factIDs\": [\"0\", \"3\"]}"));
  EXPECT_FALSE(call(pelko_summary_prose_guidance, R"({"shape":"letter","detail":"brief"})"));
}

}  // namespace
}  // namespace pelko::testing
