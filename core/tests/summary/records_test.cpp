/*
 * Checks how stored summary records are read back: the fact layer, the job state, the rendered
 * summary and the shared constants. Damage is contained at the smallest level: a fact with a bad
 * required member is dropped alone, while other bad members fall back to their defaults. Text that
 * is not valid JSON is refused for a rendered summary.
 */
#include <gtest/gtest.h>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

constexpr const char* fact_id = "0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr const char* line_id = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

// A fact that passes every check. The integers 12 and 3 are there to show that times and offsets
// are written back as 12.0 and 3.0, and `extra` to show that unknown members vanish.
Value good_fact() {
  return {{"id", fact_id},
          {"kind", "decision"},
          {"subjectKey", "release"},
          {"text", "Release moved"},
          {"createdAt", 12},
          {"evidence", {{{"lineID", line_id}, {"startOffset", 3}, {"endOffset", 4.5}, {"excerpt", "moved"}}}},
          {"extra", 1}};
}

// Takes the object by value, so each case changes its own copy.
Value with_member(Value object, const char* key, const Value& value) {
  object[key] = value;
  return object;
}

TEST(SummaryRecords, FactLayerKeepsOnlyTrustedFacts) {
  // An array in place of the object gives an empty layer of version 1, not a refusal.
  EXPECT_EQ(call(pelko_summary_fact_layer_decode, "[]"), R"({"facts":[],"version":1})");
  const Value canonical = call_json(pelko_summary_fact_layer_decode, {{"facts", {good_fact()}}, {"version", 3}});
  // Optional members that were absent are written as null, so a decoded fact has the same set of
  // members whatever its input had.
  EXPECT_EQ(json::write(canonical["facts"][0]),
            std::string(R"({"createdAt":12.0,"deadline":null,"evidence":[{"endOffset":4.5,"excerpt":"moved","lineID":")") +
                line_id + R"(","startOffset":3.0}],"id":")" + fact_id +
                R"(","importance":null,"kind":"decision","owner":null,"subjectKey":"release","supersededByID":null,)"
                R"("supersedes":null,"text":"Release moved"})");
  EXPECT_EQ(canonical["version"], 3);

  struct Case {
    const char* name;
    Value fact;
    bool kept;
  };
  Value no_subject = good_fact();
  no_subject.erase("subjectKey");
  Value no_excerpt = good_fact();
  no_excerpt["evidence"][0].erase("excerpt");
  // An empty `evidence` list is fine, but one bad entry in it costs the whole fact. Likewise
  // `owner` may be null but not a number, and an empty `supersedes` is rejected where an absent
  // one is not.
  const Case cases[] = {
      {"capital id", with_member(good_fact(), "id", "0F8FAD5B-D9CB-469F-A165-70867728950E"), true},
      {"kind differs in case", with_member(good_fact(), "kind", "Decision"), false},
      {"id not a UUID", with_member(good_fact(), "id", "0f8fad5b"), false},
      {"no subject key", no_subject, false},
      {"owner a number", with_member(good_fact(), "owner", 5), false},
      {"owner null", with_member(good_fact(), "owner", nullptr), true},
      {"empty supersedes", with_member(good_fact(), "supersedes", ""), false},
      {"no evidence", with_member(good_fact(), "evidence", Value::array()), true},
      {"evidence without excerpt", no_excerpt, false},
  };
  for (const auto& c : cases) {
    // The good fact beside each case shows that only the bad one is dropped. Both can carry the
    // same id and still be kept, so duplicates are not merged here.
    const Value layer = call_json(pelko_summary_fact_layer_decode, {{"facts", {c.fact, good_fact()}}});
    EXPECT_EQ(layer["facts"].size(), c.kept ? 2u : 1u) << c.name;
  }
  // A bad importance costs only that field, and the fact stays. Even 3.0 becomes null, since the
  // value has to be an integer from 1 to 5.
  for (const Value& importance : {Value(7), Value(3.0), Value(0), Value("3")}) {
    const Value layer = call_json(pelko_summary_fact_layer_decode, {{"facts", {with_member(good_fact(), "importance", importance)}}});
    EXPECT_TRUE(layer["facts"][0]["importance"].is_null()) << importance;
  }
  EXPECT_EQ(call_json(pelko_summary_fact_layer_decode, {{"facts", {with_member(good_fact(), "importance", 5)}}})["facts"][0]["importance"], 5);
  // The version must be a positive integer; the last value is 2^63, one more than a signed 64-bit
  // integer holds. Each of them falls back to 1.
  for (const Value& version : {Value(0), Value(-3), Value(2.5), Value(9223372036854775808ULL)}) {
    EXPECT_EQ(call_json(pelko_summary_fact_layer_decode, {{"version", version}})["version"], 1) << version;
  }
}

TEST(SummaryRecords, JobAndRenderedSummaryFallBackFieldByField) {
  // Progress is cut to the total, so 9 of 4 becomes 4 of 4. `Merging` differs in case from a known
  // phase and turns into `interrupted`.
  EXPECT_EQ(call(pelko_summary_job_decode, R"({"phase":"Merging","chunksTotal":4,"chunksProcessed":9})"),
            R"({"chunksProcessed":4,"chunksTotal":4,"lastError":null,"phase":"interrupted","updatedAt":-978307200.0})");
  // The total is raised to 0 first and the processed count is then held to it, so 1 of -2 becomes
  // 0 of 0.
  EXPECT_EQ(call(pelko_summary_job_clamp, R"({"chunksTotal":-2,"chunksProcessed":1,"phase":"ranking","updatedAt":5})"),
            R"({"chunksProcessed":0,"chunksTotal":0,"lastError":null,"phase":"ranking","updatedAt":5.0})");
  EXPECT_EQ(call(pelko_summary_job_decode, "7"),
            R"({"chunksProcessed":0,"chunksTotal":0,"lastError":null,"phase":"interrupted","updatedAt":-978307200.0})");

  // A missing `plainText` is taken from the markdown.
  EXPECT_EQ(call(pelko_summary_rendered_decode, R"({"markdown":"M"})"),
            R"({"factLayerVersion":1,"language":"en","markdown":"M","plainText":"M","preset":"standard",)"
            R"("renderedAt":-978307200.0,"usedFactIDs":[]})");
  // One bad id empties the whole `usedFactIDs` list. The version and language are kept as given:
  // -4 and an empty text pass here, although the fact layer would replace a negative version.
  const Value mixed = call_json(pelko_summary_rendered_decode,
                                {{"usedFactIDs", {fact_id, "nope"}}, {"factLayerVersion", -4}, {"language", ""}});
  EXPECT_EQ(mixed["usedFactIDs"], Value::array());
  EXPECT_EQ(mixed["factLayerVersion"], -4);
  EXPECT_EQ(mixed["language"], "");
  EXPECT_EQ(call_json(pelko_summary_rendered_decode, {{"usedFactIDs", {fact_id}}, {"preset", "essay"}})["preset"], "essay");
  EXPECT_FALSE(call(pelko_summary_rendered_decode, "{"));
}

TEST(SummaryRecords, Constants) {
  const Value constants = call_json(pelko_summary_types_constants, nullptr);
  // The checks by position below pin the order of the lists as well as their content.
  EXPECT_EQ(constants["jobPhases"].size(), 11u);
  EXPECT_EQ(constants["factKinds"][4], "openQuestion");
  EXPECT_EQ(constants["rejections"][5], "unEvidencedEntity");
  EXPECT_EQ(constants["meOwnerSentinel"], "__me__");
  EXPECT_EQ(constants["minorImportance"], 1);
  // The request is ignored, so even text that is not JSON gets the reply. Searching the written
  // text pins the decimal form `2.0`.
  const std::string written = *call(pelko_summary_types_constants, "x");
  EXPECT_NE(written.find(R"("asciiCharactersPerToken":2.0)"), std::string::npos);
}

}  // namespace
}  // namespace pelko::testing
