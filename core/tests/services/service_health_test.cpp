/*
 * Drives the service health entry points with JSON requests and checks how failures turn into
 * pauses. The record call takes a state, an outcome and a time, and answers with a permission and
 * the next state; the permission call only reads a state. Nothing is kept between calls, so a
 * history exists only because `record_all` hands each returned state to the next `record`. The
 * tests cover the pause ladder, the quiet reset, the refusal rules and the line between lenient
 * reading and refusal.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// One reported outcome. An absent `subject` leaves the key out of the request, which is not the
// same as an empty text: the refusal rules take "" as a subject.
struct Use {
  const char* outcome;
  std::optional<std::string> subject;
  double at;
};

// Times go out as doubles, so they come back with a fraction, such as 1000.0.
Value record(const Value& state, const Use& use) {
  Value request = {{"state", state}, {"outcome", use.outcome}, {"at", use.at}};
  if (use.subject) request["subject"] = *use.subject;
  return call_json(pelko_service_health_record, request);
}

// The answer to the last of the uses, each recorded into the state the one before left.
Value record_all(const std::vector<Use>& uses, Value state = nullptr) {
  // Stays null when there are no uses, so callers pass at least one.
  Value answer;
  for (const Use& use : uses) {
    answer = record(state, use);
    // The state passes through unchanged, so a field the service failed to write back would be
    // lost for the next use.
    state = answer["state"];
  }
  return answer;
}

TEST(ServiceHealthConstants, PublishesTheLadderWindowsAndOutcomes) {
  // The cast gives the braced list one element type; a bare `nullptr` beside the texts would not
  // let it be deduced. All three requests must give the same answer, so the request has no
  // influence.
  for (const char* request : {static_cast<const char*>(nullptr), "", "{}"}) {
    EXPECT_EQ(call(pelko_service_health_constants, request),
              R"({"ladder":[120.0,300.0,1500.0],"outcomes":["ok","missing","notForThisMac","permanentlyRefused",)"
              R"("crashed","timedOut","refused"],"patternTwoWindow":10.0,"quietReset":600.0})");
  }
}

// Compares the whole text to pin the key order, the number format and the nulls for fields not yet
// set. The first rung gives 1000 + 120 = 1120.
TEST(ServiceHealthRecord, AFirstCrashPausesForTwoMinutes) {
  EXPECT_EQ(call(pelko_service_health_record, R"({"outcome":"crashed","at":1000})"),
            R"({"permission":{"kind":"paused","until":1120.0},"state":{"lastFailureAt":1000.0,"lastRefusalAt":null,)"
            R"("lastRefusalSubject":null,"pausedUntil":1120.0,"step":1,"successfulSubjects":[]}})");
}

// The step picks the rung: 1 pauses for 120 s, 2 for 300 s, 3 for 1,500 s. A crash at 1000 and a
// timeout at 1125 reach step 2, so the pause ends at 1125 + 300 = 1425.
TEST(ServiceHealthRecord, FailuresClimbTheLadderUntilAQuietStretchResetsIt) {
  struct Case {
    std::vector<Use> uses;
    Value state;  // the record before the uses
    double paused_until;
    int step;
  };
  // Stored steps above the ladder, even the largest unsigned 64-bit value, are held at 3 and must
  // not wrap when raised. The last two rows sit on the reset line: 1000.25 - 400.25 is exactly
  // 600, so the climb restarts at step 1, while 1000 - 400.1 is 599.9 and goes on to step 2.
  const Case cases[] = {
      {{{"crashed", {}, 1000}, {"timedOut", {}, 1125}}, nullptr, 1425, 2},
      {{{"crashed", {}, 1000}, {"crashed", {}, 1125}, {"crashed", {}, 1430}}, nullptr, 2930, 3},
      // The last failure lies 1,505 s back: the ladder starts again.
      {{{"crashed", {}, 1000}, {"crashed", {}, 1125}, {"crashed", {}, 1430}, {"crashed", {}, 2935}}, nullptr, 3055, 1},
      // At the top, within the quiet stretch, the pause stays at 1,500 s and the step at 3.
      {{{"crashed", {}, 2000}}, {{"step", 3}, {"lastFailureAt", 1500}, {"pausedUntil", 1800}}, 3500, 3},
      {{{"crashed", {}, 2000}}, {{"step", 7}}, 3500, 3},
      {{{"crashed", {}, 2000}}, {{"step", 18446744073709551615u}}, 3500, 3},
      // A crash during a pause replaces it, measured from the crash.
      {{{"crashed", {}, 1000}, {"crashed", {}, 1010}}, nullptr, 1310, 2},
      {{{"timedOut", {}, 1000.25}}, {{"step", 1}, {"lastFailureAt", 400.25}}, 1120.25, 1},
      {{{"timedOut", {}, 1000}}, {{"step", 1}, {"lastFailureAt", 400.1}}, 1300, 2},
  };
  for (const auto& c : cases) {
    const Value answer = record_all(c.uses, c.state);
    EXPECT_EQ(answer["state"]["pausedUntil"], c.paused_until) << c.state << " " << c.uses.size();
    EXPECT_EQ(answer["state"]["step"], c.step) << c.state << " " << c.uses.size();
    // Holds because each row ends with a crash or a timeout, both of which set the failure time.
    EXPECT_EQ(answer["state"]["lastFailureAt"], c.uses.back().at);
    EXPECT_EQ(answer["permission"], (Value{{"kind", "paused"}, {"until", c.paused_until}}));
  }
}

TEST(ServiceHealthRecord, QuietResetStartsExactlySixHundredSecondsAfterTheLastFailure) {
  const Value crashed = {{"step", 2}, {"lastFailureAt", 1000}, {"pausedUntil", 2500}};
  // "missing" neither pauses nor counts as a failure, so the cleared fields come from the reset
  // alone: 1600 - 1000 is exactly 600.
  const Value reset = record(crashed, {"missing", {}, 1600})["state"];
  EXPECT_EQ(reset["step"], 0);
  EXPECT_EQ(reset["pausedUntil"], nullptr);
  EXPECT_EQ(reset["lastFailureAt"], nullptr);
  // At 599.9 s the reset has not begun, and the pause up to 2500 must survive.
  const Value kept = record(crashed, {"missing", {}, 1599.9});
  EXPECT_EQ(kept["state"]["step"], 2);
  EXPECT_EQ(kept["state"]["pausedUntil"], 2500.0);
  EXPECT_EQ(kept["permission"]["kind"], "paused");
  // An "ok" late in a long pause lifts it through the reset; "ok" alone lifts nothing.
  const Value lifted = record_all({{"crashed", {}, 1000}, {"crashed", {}, 1125}, {"crashed", {}, 1430}, {"ok", "m", 2130}});
  // The third crash, at 1430, pauses until 2930, but 2130 is 700 s after it, so the reset ends the
  // pause 800 s early.
  EXPECT_EQ(lifted["permission"], (Value{{"kind", "go"}}));
  EXPECT_EQ(lifted["state"]["step"], 0);
  // Only 100 s after the crash there is no reset, so the success leaves both pause and step alone.
  const Value still = record_all({{"crashed", {}, 1000}, {"ok", "m", 1100}});
  EXPECT_EQ(still["permission"], (Value{{"kind", "paused"}, {"until", 1120.0}}));
  EXPECT_EQ(still["state"]["step"], 1);
}

// A refusal pauses at once if its subject has worked before. Otherwise it takes two different
// subjects refused in a row, at most 10 s apart.
TEST(ServiceHealthRecord, RefusalsPauseOnlyByTheirRules) {
  struct Case {
    const char* name;
    std::vector<Use> uses;
    bool paused;
    // The remembered refusal expected after the last use. It is null once a pair of refusals has
    // led to a pause, so the same refusal cannot count towards a second one.
    Value refusal_subject;
    Value refusal_at;
  };
  // At 110.5 the gap is 10.5 s, so B only replaces A as the remembered refusal. In the row where A
  // worked before, A's refusal at 200 pauses by itself and leaves B's from 150 in place.
  const Case cases[] = {
      {"two subjects 10 s apart", {{"refused", "A", 100}, {"refused", "B", 110}}, true, nullptr, nullptr},
      {"two subjects 10.5 s apart", {{"refused", "A", 100}, {"refused", "B", 110.5}}, false, "B", 110.5},
      {"an earlier time counts as within", {{"refused", "A", 100}, {"refused", "B", 90}}, true, nullptr, nullptr},
      {"the same subject only moves the time", {{"refused", "A", 100}, {"refused", "A", 105}}, false, "A", 105.0},
      {"an ok breaks the run", {{"refused", "A", 100}, {"ok", "C", 102}, {"refused", "B", 104}}, false, "B", 104.0},
      {"a neutral outcome breaks the run",
       {{"refused", "A", 100}, {"permanentlyRefused", "A", 102}, {"refused", "B", 104}}, false, "B", 104.0},
      {"a subject that worked before", {{"ok", "A", 100}, {"ok", "A", 101}, {"refused", "A", 200}}, true, nullptr, nullptr},
      {"what worked before keeps the memory", {{"ok", "A", 100}, {"refused", "B", 150}, {"refused", "A", 200}}, true,
       "B", 150.0},
      {"no subject keeps the memory", {{"refused", "A", 100}, {"refused", {}, 103}}, false, "A", 100.0},
      {"no subject never pauses", {{"refused", {}, 100}, {"refused", {}, 101}}, false, nullptr, nullptr},
      {"the empty text is a subject", {{"refused", "", 100}, {"refused", "A", 101}}, true, nullptr, nullptr},
      {"subjects compare exactly", {{"ok", "a", 100}, {"refused", "A", 101}}, false, "A", 101.0},
  };
  for (const auto& c : cases) {
    const Value answer = record_all(c.uses);
    EXPECT_EQ(answer["permission"]["kind"], c.paused ? "paused" : "go") << c.name;
    // Refusal pauses climb the same ladder as crashes, so a first one gives step 1.
    EXPECT_EQ(answer["state"]["step"], c.paused ? 1 : 0) << c.name;
    // Each row ends with a refusal, and a refusal sets the failure time even when it does not
    // pause. It can therefore differ from `lastRefusalAt`: a refusal without a subject at 103
    // moves this one and leaves the other at 100.
    EXPECT_EQ(answer["state"]["lastFailureAt"], c.uses.back().at) << c.name;
    EXPECT_EQ(answer["state"]["lastRefusalSubject"], c.refusal_subject) << c.name;
    EXPECT_EQ(answer["state"]["lastRefusalAt"], c.refusal_at) << c.name;
  }
}

TEST(ServiceHealthRecord, SuccessesAreRememberedOnceInOrder) {
  const Value answer = record_all({{"ok", "B", 1}, {"ok", "A", 2}, {"ok", "B", 3}, {"ok", {}, 4}});
  // The second "B" keeps its first place, and a success without a subject adds nothing.
  EXPECT_EQ(answer["state"]["successfulSubjects"], (Value{"B", "A"}));
  // A refusal without a subject postpones the quiet reset.
  const Value postponed = record_all({{"crashed", {}, 1000}, {"refused", {}, 1500}, {"ok", {}, 2000}});
  // Counted from the crash, 2000 would be 1,000 s later and reset the step; counted from the
  // refusal at 1500 it is only 500 s.
  EXPECT_EQ(postponed["state"]["step"], 1);
  EXPECT_EQ(postponed["state"]["lastFailureAt"], 1500.0);
  // A neutral outcome during a pause leaves it as it is.
  const Value neutral = record_all({{"refused", "A", 995}, {"crashed", {}, 1000}, {"missing", {}, 1100}});
  EXPECT_EQ(neutral["permission"], (Value{{"kind", "paused"}, {"until", 1120.0}}));
  EXPECT_EQ(neutral["state"]["lastRefusalSubject"], nullptr);
}

// The end of the pause is exclusive: with `pausedUntil` 500, a request at 499.5 is paused and one
// at 500 may go.
TEST(ServiceHealthPermission, PausedOnlyBeforeThePauseEnds) {
  struct Case {
    Value state;
    double at;
    const char* answer;
  };
  const Case cases[] = {
      {{{"pausedUntil", 500}}, 500, R"({"kind":"go"})"},
      {{{"pausedUntil", 500}}, 499.5, R"({"kind":"paused","until":500.0})"},
      {{{"pausedUntil", 500}}, 501, R"({"kind":"go"})"},
      // No quiet reset here: the pause holds however old the failure.
      {{{"pausedUntil", 5000}, {"lastFailureAt", 100}, {"step", 3}}, 4000, R"({"kind":"paused","until":5000.0})"},
      {{{"pausedUntil", nullptr}}, 0, R"({"kind":"go"})"},
      {nullptr, 0, R"({"kind":"go"})"},
      {"paused", 0, R"({"kind":"go"})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_service_health_permission, Value{{"state", c.state}, {"at", c.at}}.dump()), c.answer)
        << c.state << " at " << c.at;
  }
  // A request without a state reads like one with a null state.
  EXPECT_EQ(call(pelko_service_health_permission, R"({"at":1})"), R"({"kind":"go"})");
}

TEST(ServiceHealthRecord, ReadsTheRecordLeniently) {
  // Anything but an object is a fresh record; a non-array subject list is empty; only its texts
  // count.
  for (const Value& state : {Value(12), Value("text"), Value::array({1, 2}), Value(nullptr)}) {
    // Step 1 shows that the crash was counted from zero.
    EXPECT_EQ(record(state, {"crashed", {}, 10})["state"]["step"], 1) << state;
  }
  EXPECT_EQ(record(Value{{"successfulSubjects", "A"}}, {"ok", "B", 1})["state"]["successfulSubjects"], (Value{"B"}));
  // The number and the null are dropped, but the stored double "A" stays: duplicates are checked
  // when a subject is added, not when the list is read.
  EXPECT_EQ(record(Value{{"successfulSubjects", {"A", 1, nullptr, "A"}}}, {"ok", "C", 1})["state"]["successfulSubjects"],
            (Value{"A", "A", "C"}));
  EXPECT_EQ(record(Value{{"step", nullptr}}, {"crashed", {}, 10})["state"]["step"], 1);
  EXPECT_EQ(record(Value::object(), {"ok", {}, 1})["permission"], (Value{{"kind", "go"}}));
}

// Lenient reading ends at fields of the wrong type. A step must be a whole number without a
// fraction part, so even 1.0 is refused, and outcome names must match in case.
TEST(ServiceHealthRecord, RefusesMalformedRequests) {
  for (const char* request : {
           R"({"state":{"step":1.0},"outcome":"crashed","at":1})",
           R"({"state":{"step":-1},"outcome":"crashed","at":1})",
           R"({"state":{"step":"1"},"outcome":"crashed","at":1})",
           R"({"state":{"pausedUntil":"5"},"outcome":"ok","at":1})",
           R"({"state":{"lastFailureAt":true},"outcome":"ok","at":1})",
           R"({"state":{"lastRefusalAt":[1]},"outcome":"ok","at":1})",
           R"({"state":{"lastRefusalSubject":5},"outcome":"ok","at":1})",
           R"({"outcome":"Ok","at":1})",
           R"({"outcome":"paused","at":1})",
           R"({"outcome":null,"at":1})",
           R"({"at":1})",
           R"({"outcome":"ok"})",
           R"({"outcome":"ok","at":"1"})",
           R"({"outcome":"ok","at":1,"subject":5})",
           R"(["ok"])",
       }) {
    // A refusal gives no answer at all, rather than an answer that describes an error.
    EXPECT_FALSE(call(pelko_service_health_record, request)) << request;
  }
  // A null subject counts as absent, while a number in its place is refused.
  EXPECT_TRUE(call(pelko_service_health_record, R"({"outcome":"refused","at":1,"subject":null})"));
  // The permission call checks the step too, although the step does not affect its answer, and it
  // needs a numeric time.
  for (const char* request : {R"({"state":{"step":2.0},"at":1})", R"({"state":{}})", R"({"at":null})"}) {
    EXPECT_FALSE(call(pelko_service_health_permission, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
