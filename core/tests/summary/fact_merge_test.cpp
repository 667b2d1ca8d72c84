/*
 * Tests how new facts are merged into an existing layer: repeats are folded together, changed
 * decisions are linked to what they replace, and malformed requests are refused. The helper fact
 * builds the input, merged sends it with a layer version, and ids reduces the answer to the order
 * of the surviving facts. Facts are put in creation order, so the earlier of two repeats survives
 * whichever was passed first.
 */
#include <gtest/gtest.h>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// Offsets are the same for every evidence entry and the excerpt is derived from the line id, so
// entries differ only by line.
Value fact(const char* id, const char* kind, const char* subject, const char* text, double created,
           std::initializer_list<const char*> lines) {
  Value evidence = Value::array();
  for (const char* line : lines) {
    evidence.push_back({{"lineID", line}, {"startOffset", 1}, {"endOffset", 2}, {"excerpt", std::string("e") + line}});
  }
  return {{"id", id}, {"kind", kind}, {"subjectKey", subject}, {"text", text}, {"createdAt", created},
          {"evidence", evidence}};
}

Value merged(const std::vector<Value>& existing, const std::vector<Value>& adding, std::int64_t version = 1) {
  return call_json(pelko_summary_fact_merge_into, {{"existing", {{"facts", existing}, {"version", version}}},
                                                   {"adding", adding}});
}

std::vector<std::string> ids(const Value& layer) {
  std::vector<std::string> list;
  for (const auto& f : layer["facts"]) list.push_back(f["id"]);
  return list;
}

TEST(SummaryFactMerge, RepeatsGainEvidence) {
  // The texts match once trimmed and lower-cased, and the facts share L2. The earlier b survives
  // with its own lines first, L2 and L3 without the repeat, and then gains L1 from a.
  const Value a = fact("a", "topic", "", "  Budget Review ", 20, {"L1", "L2"});
  const Value b = fact("b", "topic", "", "budget review", 10, {"L2", "L3", "L3"});
  const Value layer = merged({}, {a, b});
  ASSERT_EQ(ids(layer), std::vector<std::string>{"b"});
  Value lines = Value::array();
  for (const auto& e : layer["facts"][0]["evidence"]) lines.push_back(e["lineID"]);
  EXPECT_EQ(lines, Value({"L2", "L3", "L1"}));
  EXPECT_EQ(layer["facts"][0]["createdAt"], 10.0);
  EXPECT_EQ(layer["version"], 2);

  struct Case {
    const char* name;
    std::vector<Value> adding;
    std::vector<std::string> kept;
  };
  // Merging needs the same kind and a shared evidence line; with a common subject the texts may
  // even differ. Facts without evidence share no line, so three equal texts stay separate.
  const Case cases[] = {
      {"same subject, no common line", {fact("a", "decision", "s", "x", 1, {"L1"}), fact("b", "decision", "s", "y", 1, {"L2"})}, {"a", "b"}},
      {"same subject and line, other kind", {fact("a", "risk", "s", "x", 1, {"L1"}), fact("b", "topic", "s", "x", 1, {"L1"})}, {"a", "b"}},
      {"same subject and line", {fact("a", "risk", "s", "x", 1, {"L1"}), fact("b", "risk", "s", "y", 1, {"L1"})}, {"a"}},
      {"no evidence absorbs nothing", {fact("a", "risk", "", "x", 1, {}), fact("b", "risk", "", "x", 1, {"L1"}), fact("c", "risk", "", "x", 1, {})}, {"a", "b", "c"}},
      {"by creation time", {fact("late", "topic", "", "x", 30, {}), fact("early", "topic", "", "y", 20, {})}, {"early", "late"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ids(merged({}, c.adding)), c.kept) << c.name;
}

TEST(SummaryFactMerge, ChangedDecisionsSupersede) {
  const Value a = fact("a", "decision", "date", "Friday", 10, {"L1"});
  // Both directions of the link are set: the old decision names its successor and the new one its
  // predecessor.
  const Value later = merged({a}, {fact("b", "decision", "date", "Monday", 20, {"L2"})});
  EXPECT_EQ(later["facts"][0]["supersededByID"], "b");
  EXPECT_EQ(later["facts"][1]["supersedes"], "a");

  // With equal creation times neither decision is the later one, so no link is made.
  const Value equal = merged({a}, {fact("b", "decision", "date", "Monday", 10, {"L2"})});
  EXPECT_TRUE(equal["facts"][0]["supersededByID"].is_null());
  EXPECT_TRUE(equal["facts"][1]["supersedes"].is_null());

  // An empty subject does not tie two decisions together, even when one is later.
  const Value empty_subject = merged({fact("a", "decision", "", "F", 10, {"L1"})}, {fact("b", "decision", "", "M", 20, {"L2"})});
  EXPECT_TRUE(empty_subject["facts"][0]["supersededByID"].is_null());
}

TEST(SummaryFactMerge, VersionAndRefusals) {
  const Value a = fact("a", "topic", "", "x", 1, {"L1"});
  Value extra = a;
  extra["importance"] = 9;
  extra["other"] = true;
  // Nothing is added here, yet the version still rises from -1 to 0. A known optional field such
  // as importance is carried over, while an unknown key is dropped.
  const Value kept = merged({extra}, {}, -1);
  EXPECT_EQ(kept["version"], 0);
  EXPECT_EQ(kept["facts"][0]["importance"], 9);
  EXPECT_FALSE(kept["facts"][0].contains("other"));
  // The largest 64-bit version has no successor, so the request is refused instead of overflowing.
  EXPECT_FALSE(call(pelko_summary_fact_merge_into, json::write({{"existing", {{"facts", {a}}, {"version", INT64_MAX}}},
                                                                {"adding", Value::array()}})));

  Value no_created = a;
  no_created.erase("createdAt");
  Value numeric_owner = a;
  numeric_owner["owner"] = 3;
  // Each request has a single defect: no creation time in an existing fact, a numeric owner in an
  // added one, a version written as 1.0, or no adding list.
  for (const Value& request : {Value{{"existing", {{"facts", {no_created}}, {"version", 1}}}, {"adding", Value::array()}},
                               Value{{"existing", {{"facts", Value::array()}, {"version", 1}}}, {"adding", {numeric_owner}}},
                               Value{{"existing", {{"facts", Value::array()}, {"version", 1.0}}}, {"adding", Value::array()}},
                               Value{{"existing", {{"facts", Value::array()}, {"version", 1}}}}}) {
    EXPECT_FALSE(call(pelko_summary_fact_merge_into, json::write(request))) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
