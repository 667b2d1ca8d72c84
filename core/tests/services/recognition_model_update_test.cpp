/*
 * Checks how a newer recognition model is offered: one entry decides whether to use it, ask about
 * it or show it as available, the other turns the user's answer into a record. The two form a
 * loop, since the record that comes out of an answer is the input of the next decision. A record
 * counts only for the revision it names. The time is passed in as "now", which keeps the one-week
 * limit testable to the second.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// Both values are in seconds; a week is 7 * 86400 = 604800. Whole numbers of this size are exact
// in a double, so the cases at the limit don't suffer from rounding.
constexpr double kNow = 1'000'000'000;
constexpr double kWeek = 604800;

Value Record(const char* revision, Value declines, Value at, Value accepted) {
  return {{"revision", revision}, {"declines", declines}, {"lastDeclinedAt", at}, {"accepted", accepted}};
}

TEST(ModelUpdateDecision, FollowsInstalledRevisionAndStoredAnswers) {
  struct Case {
    const char* name;
    Value installed;
    Value record;
    bool use;
    bool ask;
    bool available;
  };
  // With nothing installed the offered model is used without a question. After one decline the
  // question rests for a week: 604799 seconds later ask is still false, at 604800 it is true
  // again. A second decline silences it for that revision, while a record of another revision is
  // ignored and the question returns. A decline time in the future doesn't block asking, and a
  // negative one reads as 0, long past. Acceptance outranks declines, but the update stays
  // available because "old" is still installed.
  const Case cases[] = {
      {"nothing installed (empty)", "", Record("new", 0, 0, false), true, false, false},
      {"nothing installed (null)", nullptr, nullptr, true, false, false},
      {"installed is not a text", 5, nullptr, true, false, false},
      {"the offered revision is installed", "new", nullptr, true, false, false},
      {"no record", "old", nullptr, false, true, true},
      {"record of another revision", "old", Record("older", 2, 0, true), false, true, true},
      {"record without a text revision", "old", Value{{"revision", 1}, {"declines", 2}}, false, true, true},
      {"not an object", "old", "new", false, true, true},
      {"accepted, even after two declines", "old", Record("new", 2, kNow, true), true, false, true},
      {"no decline yet", "old", Record("new", 0, 0, false), false, true, true},
      {"one decline, a second short of a week", "old", Record("new", 1, kNow - kWeek + 1, false), false, false, true},
      {"one decline, exactly a week", "old", Record("new", 1, kNow - kWeek, false), false, true, true},
      {"one decline in the future", "old", Record("new", 1, kNow + 1, false), false, true, true},
      {"two declines", "old", Record("new", 2, 0, false), false, false, true},
      {"five stored declines read as two", "old", Record("new", 5, 0, false), false, false, true},
      {"negative declines read as none", "old", Record("new", -1, kNow, false), false, true, true},
      {"fractional declines read as none", "old", Record("new", 1.5, kNow, false), false, true, true},
      {"accepted must be the value true", "old", Record("new", 2, 0, "true"), false, false, true},
      {"negative decline time reads as 0", "old", Record("new", 1, -5, false), false, true, true},
      {"revision case matters", "old", Record("NEW", 2, 0, false), false, true, true},
  };
  for (const auto& c : cases) {
    Value request{{"offeredRevision", "new"}, {"now", kNow}, {"record", c.record}};
    // A null in the table leaves the key out, so that row tests a missing installedRevision and
    // not a JSON null.
    if (!c.installed.is_null()) request["installedRevision"] = c.installed;
    const Value expected{{"useOffered", c.use}, {"ask", c.ask}, {"updateAvailable", c.available}};
    EXPECT_EQ(call_json(pelko_model_update_decision, request), expected) << c.name;
  }
}

TEST(ModelUpdateAnswer, CountsDeclinesAndRemembersAcceptance) {
  struct Case {
    const char* name;
    const char* answer;
    Value record;
    double now;
    Value expected;
  };
  // "update" sets accepted and leaves declines and time alone. "later" adds a decline up to two,
  // stamps the time and clears accepted. A record of another revision is dropped first, so two
  // declines of "old" become one decline of "new", not three or a capped two.
  const Case cases[] = {
      {"update without a record", "update", nullptr, kNow, Record("new", 0, 0.0, true)},
      {"later on another revision's record", "later", Record("old", 2, 5.0, true), kNow, Record("new", 1, kNow, false)},
      {"a third later stays at two", "later", Record("new", 2, 5.0, false), kNow, Record("new", 2, kNow, false)},
      {"later clears acceptance", "later", Record("new", 0, 0.0, true), kNow, Record("new", 1, kNow, false)},
      {"update keeps the declines", "update", Record("new", 1, 7.0, false), kNow, Record("new", 1, 7.0, true)},
      {"a negative now is stored as 0", "later", nullptr, -3, Record("new", 1, 0.0, false)},
  };
  for (const auto& c : cases) {
    const Value request{{"offeredRevision", "new"}, {"answer", c.answer}, {"record", c.record}, {"now", c.now}};
    EXPECT_EQ(call_json(pelko_model_update_answer, request), c.expected) << c.name;
  }
}

TEST(ModelUpdateEntries, RefuseMalformedRequests) {
  // Both entries must refuse these. The objects carry a valid "update" so that, for the answer
  // entry, the offered revision or the time is the only possible cause of the refusal.
  const char* both[] = {
      R"({"offeredRevision":"","answer":"update","now":1})",
      R"({"answer":"update","now":1})",
      R"({"offeredRevision":7,"answer":"update","now":1})",
      R"({"offeredRevision":"new","answer":"update"})",
      R"({"offeredRevision":"new","answer":"update","now":"1"})",
      R"(["new"])",
  };
  for (const char* request : both) {
    EXPECT_FALSE(call(pelko_model_update_decision, request)) << request;
    EXPECT_FALSE(call(pelko_model_update_answer, request)) << request;
  }
  // Only the answer entry reads "answer", and it matches case: "Update" is refused like null or a
  // missing key.
  for (const char* request : {R"({"offeredRevision":"new","answer":"Update","now":1})",
                              R"({"offeredRevision":"new","answer":null,"now":1})",
                              R"({"offeredRevision":"new","now":1})"}) {
    EXPECT_FALSE(call(pelko_model_update_answer, request)) << request;
  }
  // A record of the wrong kind is no reason to refuse; it counts as no record, as in the "not an
  // object" row above. A missing installedRevision is accepted too.
  EXPECT_TRUE(call(pelko_model_update_decision, R"({"offeredRevision":"new","now":1,"record":[1]})"));
}

}  // namespace
}  // namespace pelko::testing
