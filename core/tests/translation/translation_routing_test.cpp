/*
 * Checks the decisions around choosing a translation engine: which routes are blocked, how two
 * pivot hops merge, what to try next, when to hedge, and how stored system verdicts are read and
 * recorded. Nearly everything is a table of request text and exact answer text, run through
 * expect_cases or a local loop. An empty optional means the request must be refused. Most state
 * travels inside the requests, such as the verdict entries, which are passed in and handed back
 * changed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

// The request is a borrowed pointer, so the text behind it must outlive the expect_cases call that
// reads it.
struct RoutingCase {
  const char* request;
  std::optional<std::string> answer;
};

void expect_cases(Entry entry, std::initializer_list<RoutingCase> cases) {
  for (const auto& c : cases) EXPECT_EQ(call(entry, c.request), c.answer) << c.request;
}

const char* const allowed = R"({"allowed":true})";
const char* const blocked = R"({"allowed":false})";

// A language is reduced to a key before the lookup, on either side of the route. So en-GB is
// blocked by "en", and zh-CN by "zh", but zh-Hans is not covered by "zh". Letter case is kept:
// EN-us gives EN, which matches "EN", while plain en does not. A non-text item refuses the request
// even after an item that already matched.
TEST(TranslationRouteAllowed, BrokenLanguagesByTheirRouteKey) {
  expect_cases(pelko_translation_route_allowed,
               {
                   {R"({"from":"en-GB","to":"de","brokenLanguages":["en"]})", blocked},
                   {R"({"from":"de","to":"en-GB","brokenLanguages":["en"]})", blocked},
                   {R"({"from":"zh-Hans","to":"en","brokenLanguages":["zh"]})", allowed},
                   {R"({"from":"zh-CN","to":"en","brokenLanguages":["zh"]})", blocked},
                   {R"({"from":"sr","to":"en","brokenLanguages":["sr"]})", blocked},
                   {R"({"from":"en","to":"de","brokenLanguages":["EN"]})", allowed},
                   {R"({"from":"EN-us","to":"de","brokenLanguages":["EN"]})", blocked},
                   {R"({"from":"-x","to":"de","brokenLanguages":[""]})", blocked},
                   {R"({"from":"en","to":"de","brokenLanguages":[]})", allowed},
                   {R"({"from":"en","to":"de","brokenLanguages":["en",1]})", std::nullopt},
                   {R"({"from":"en","to":"de"})", std::nullopt},
                   {R"({"from":"en","brokenLanguages":[]})", std::nullopt},
               });
}

// Engine names are matched exactly: "Local" is refused as unknown and not answered with allowed
// set to false.
TEST(TranslationPivotEngineAllowed, OnlyTheLocalEngine) {
  expect_cases(pelko_translation_pivot_engine_allowed, {{R"({"engine":"local"})", allowed},
                                                        {R"({"engine":"system"})", blocked},
                                                        {R"({"engine":"Local"})", std::nullopt},
                                                        {R"({})", std::nullopt}});
}

// Unsupported wins over the other kinds, and the first hop's reason is used when both are
// unsupported. Two ready hops give ready with no models. Anything else is needs, with the models
// of both hops joined in order; a missing or non-array list adds nothing.
TEST(TranslationPivotMerge, ReadinessOfTwoHops) {
  // Duplicates are dropped only when dedupe is the boolean true; the text "true" keeps them.
  // Objects are equal whatever their key order, but 1 and 1.0 differ: [1,"a",1.0,1] becomes
  // [1,"a",1.0], losing just the last item.
  expect_cases(
      pelko_translation_pivot_merge,
      {
          {R"({"first":{"kind":"unsupported"},"second":{"kind":"ready"}})", R"({"kind":"unsupported","reason":null})"},
          {R"({"first":{"kind":"unsupported","reason":"a"},"second":{"kind":"unsupported","reason":"b"}})",
           R"({"kind":"unsupported","reason":"a"})"},
          {R"({"first":{"kind":"needs","models":["m"]},"second":{"kind":"unsupported","reason":"why"}})",
           R"({"kind":"unsupported","reason":"why"})"},
          {R"({"first":{"kind":"ready","models":["x"]},"second":{"kind":"ready","models":["y"]}})", R"({"kind":"ready"})"},
          {R"({"first":{"kind":"ready","reason":"r"},"second":{"kind":"needs","models":[{"id":"B"}]}})",
           R"({"kind":"needs","models":[{"id":"B"}]})"},
          {R"({"first":{"kind":"downloading"},"second":{"kind":"ready"}})", R"({"kind":"needs","models":[]})"},
          {R"({"first":{"kind":"needs","models":[{"id":"A","n":1}]},"second":{"kind":"needs","models":[{"n":1,"id":"A"},"B"]},"dedupe":true})",
           R"({"kind":"needs","models":[{"id":"A","n":1},"B"]})"},
          {R"({"first":{"kind":"needs","models":[{"id":"A"}]},"second":{"kind":"needs","models":[{"id":"A"}]}})",
           R"({"kind":"needs","models":[{"id":"A"},{"id":"A"}]})"},
          {R"({"first":{"kind":"needs","models":[1,"a",1.0,1]},"second":{"kind":"needs","models":5},"dedupe":true})",
           R"({"kind":"needs","models":[1,"a",1.0]})"},
          {R"({"first":{"kind":"needs","models":["a"]},"second":{"kind":"needs","models":["a"]},"dedupe":"true"})",
           R"({"kind":"needs","models":["a","a"]})"},
          {R"({"first":{"kind":"ready"}})", std::nullopt},
          {R"({"first":{"kind":"ready"},"second":{"models":[]}})", std::nullopt},
          {R"({"first":"ready","second":{"kind":"ready"}})", std::nullopt},
      });
}

// The fixed modes ignore localSucceeded. In automatic, a value that is not a boolean counts as not
// tried yet, so the step is tryLocal. After a local failure the step is tryApple if that is
// allowed; otherwise the local result is used even though it failed.
TEST(TranslationRoutingStep, EveryModeAndOutcome) {
  const struct {
    const char* mode;
    const char* apple_allowed;
    const char* local_succeeded;  // the JSON text, or null for no key at all
    const char* action;
  } cases[] = {
      {"appleOnly", "true", nullptr, "tryApple"},         {"appleOnly", "true", "false", "tryApple"},
      {"appleOnly", "false", "true", "refuseApple"},      {"localOnly", "true", "false", "tryLocal"},
      {"localOnly", "false", "true", "tryLocal"},         {"automatic", "true", nullptr, "tryLocal"},
      {"automatic", "true", "null", "tryLocal"},          {"automatic", "false", "\"yes\"", "tryLocal"},
      {"automatic", "false", "true", "useLocalResult"},   {"automatic", "true", "true", "useLocalResult"},
      {"automatic", "true", "false", "tryApple"},         {"automatic", "false", "false", "useLocalResult"},
  };
  for (const auto& c : cases) {
    // The values are pasted in as raw JSON, which lets a row send null or a quoted text where a
    // boolean is expected.
    std::string request = std::string(R"({"mode":")") + c.mode + R"(","appleAllowed":)" + c.apple_allowed;
    if (c.local_succeeded) request += std::string(R"(,"localSucceeded":)") + c.local_succeeded;
    request += "}";
    EXPECT_EQ(call(pelko_translation_routing_step, request), std::string(R"({"action":")") + c.action + R"("})") << request;
  }
  // Unlike localSucceeded, appleAllowed must be present and boolean, and the mode must match
  // exactly, including case.
  expect_cases(pelko_translation_routing_step, {{R"({"mode":"auto","appleAllowed":true})", std::nullopt},
                                                {R"({"mode":"Automatic","appleAllowed":true})", std::nullopt},
                                                {R"({"mode":"automatic"})", std::nullopt},
                                                {R"({"mode":"automatic","appleAllowed":1})", std::nullopt}});
}

const char* const rewritten = R"({"kind":"rewritten","text":"t"})";
const char* const paused = R"({"kind":"refused","reason":"paused"})";        // the other engine may help
const char* const content = R"({"kind":"refused","reason":"refusedContent"})";  // refused for good

// A null pointer leaves the key out, while the text "null" writes a JSON null. The table uses both
// forms to show that each means no result yet.
std::string step_request(const char* apple_started, const char* local, const char* apple) {
  std::string request = std::string(R"({"appleStarted":)") + apple_started;
  if (local) request += std::string(R"(,"local":)") + local;
  if (apple) request += std::string(R"(,"apple":)") + apple;
  return request + "}";
}

// Covers the race between the two engines. A local rewrite is taken at once, without looking at an
// odd apple result. A refusal from one engine waits for the other if that one is still running.
// When both have refused, the local reason decides: paused gives way to apple's answer, but
// refusedContent stands.
TEST(EngineRoutingHedgeStep, EveryRowOfTheTable) {
  const struct {
    const char* apple_started;
    const char* local;
    const char* apple;
    // Just the step name; the loop wraps it in the answer object. Empty means refused, as for an
    // apple result that arrives although appleStarted is false. That check comes before a local
    // rewrite is taken.
    std::optional<std::string> step;
  } cases[] = {
      {"false", nullptr, rewritten, std::nullopt},
      {"false", rewritten, "5", std::nullopt},
      {"true", rewritten, rewritten, "takeLocal"},
      {"true", rewritten, R"({"kind":"odd"})", "takeLocal"},
      {"false", nullptr, nullptr, "wait"},
      {"true", nullptr, nullptr, "wait"},
      {"true", "null", "null", "wait"},
      {"false", paused, nullptr, "startApple"},
      {"false", R"({"kind":"refused","reason":"modelDownloading"})", nullptr, "startApple"},
      {"false", content, nullptr, "takeLocal"},
      {"true", paused, nullptr, "wait"},
      {"true", content, nullptr, "wait"},
      {"true", nullptr, rewritten, "takeApple"},
      {"true", content, rewritten, "takeApple"},
      {"true", nullptr, R"({"kind":"refused","reason":"failed"})", "wait"},
      {"true", paused, R"({"kind":"refused","reason":"timedOut"})", "takeApple"},
      {"true", content, R"({"kind":"refused","reason":"tooLong"})", "takeLocal"},
      {"true", R"({"kind":"refused","reason":"busy"})", nullptr, std::nullopt},
      {"true", R"({"kind":"refused"})", nullptr, std::nullopt},
      {"true", paused, R"({"kind":"rewrote"})", std::nullopt},
      {"true", "[]", nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::string request = step_request(c.apple_started, c.local, c.apple);
    const auto expected = c.step ? std::optional<std::string>(R"({"step":")" + *c.step + R"("})") : std::nullopt;
    EXPECT_EQ(call(pelko_engine_routing_hedge_step, request), expected) << request;
  }
  // Goes around step_request because that helper writes appleStarted each time, and here the key
  // must be absent.
  EXPECT_EQ(call(pelko_engine_routing_hedge_step, R"({"local":null})"), std::nullopt);
}

// Only automatic mode has a hedge delay, 3000 milliseconds; the single-engine modes answer null.
// Falling back depends on the refusal reason: paused allows it, timedOut does not. An unknown
// reason such as busy is refused and not treated as false.
TEST(EngineRouting, HedgeDelayAndFallBack) {
  expect_cases(pelko_engine_routing_hedge_delay, {{R"({"mode":"automatic"})", R"({"hedgeAfterMs":3000})"},
                                                  {R"({"mode":"localOnly"})", R"({"hedgeAfterMs":null})"},
                                                  {R"({"mode":"appleOnly"})", R"({"hedgeAfterMs":null})"},
                                                  {R"({"mode":"Automatic"})", std::nullopt}});
  expect_cases(pelko_engine_routing_should_fall_back_to_apple,
               {{R"({"localResult":{"kind":"refused","reason":"timedOut"}})", R"({"fallBack":false})"},
                {R"({"localResult":{"kind":"refused","reason":"paused"}})", R"({"fallBack":true})"},
                {R"({"localResult":{"kind":"refused","reason":"unsupportedDevice","detail":"x"}})", R"({"fallBack":true})"},
                {R"({"localResult":{"kind":"rewritten"}})", R"({"fallBack":false})"},
                {R"({"localResult":{"kind":"refused","reason":"busy"}})", std::nullopt},
                {R"({"localResult":null})", std::nullopt},
                {R"({})", std::nullopt}});
}

// Directions are compared as JSON values, so key order does not matter, and a plain text or number
// can serve as a direction too.
TEST(AppleVerdicts, RecordAndReadByDirection) {
  const std::string de_en = R"({"from":"de","to":"en"})";
  // The odd entries are there on purpose. The 5 must be stepped over to reach the fr entry behind
  // it, and the "bare" verdict has no readiness, which is read back as null.
  const std::string stored = R"([{"direction":{"from":"de","to":"en"},"verdict":{"macOSBuild":"23A","readiness":"unavailable"}},
                                 5,{"direction":{"from":"fr","to":"en"},"verdict":{"macOSBuild":"23A","readiness":"ready"}},
                                 {"direction":"bare","verdict":{"macOSBuild":"23A"}}])";
  const auto ask = [&](const std::string& rest) { return R"({"entries":)" + stored + "," + rest + "}"; };
  // The strings made by ask are temporaries that live until this whole call ends. Moving the rows
  // into a named array first would leave the c_str pointers dangling. With
  // requiresTypedDiagnostics true, a stored unavailable reads as notChecked unless its direction
  // is among diagnosedDirections, while a stored ready is unaffected. Staleness is an exact text
  // comparison, so 23A against 23a is stale.
  expect_cases(pelko_apple_verdict,
               {
                   {ask(R"("direction":{"to":"en","from":"de"},"currentBuild":"23A")").c_str(), R"({"isStale":false,"readiness":"unavailable"})"},
                   {ask(R"("direction":{"from":"de","to":"en"},"currentBuild":"23a")").c_str(), R"({"isStale":true,"readiness":"unavailable"})"},
                   {ask(R"("direction":{"from":"de","to":"en"},"currentBuild":"23A","requiresTypedDiagnostics":true)").c_str(),
                    R"({"isStale":false,"readiness":"notChecked"})"},
                   {ask(R"("direction":{"from":"de","to":"en"},"currentBuild":"23A","requiresTypedDiagnostics":true,"diagnosedDirections":[{"from":"de","to":"en"}])").c_str(),
                    R"({"isStale":false,"readiness":"unavailable"})"},
                   {ask(R"("direction":{"from":"de","to":"en"},"currentBuild":"23A","requiresTypedDiagnostics":"true")").c_str(),
                    R"({"isStale":false,"readiness":"unavailable"})"},
                   {ask(R"("direction":{"from":"fr","to":"en"},"currentBuild":"23A","requiresTypedDiagnostics":true)").c_str(),
                    R"({"isStale":false,"readiness":"ready"})"},
                   {ask(R"("direction":"bare","currentBuild":"23A")").c_str(), R"({"isStale":false,"readiness":null})"},
                   {ask(R"("direction":{"from":"ja","to":"en"},"currentBuild":"1")").c_str(), R"({"isStale":false,"readiness":"notChecked"})"},
                   {ask(R"("currentBuild":"1")").c_str(), std::nullopt},
                   {R"({"entries":[{"direction":1,"verdict":{}}],"direction":1,"currentBuild":"1"})", std::nullopt},
                   {R"({"entries":[],"direction":1})", std::nullopt},
               });
  // Answers line up with the directions asked. An entry whose build is a number refuses the whole
  // batch, even though direction 1 has no entry of its own.
  expect_cases(pelko_apple_verdicts,
               {
                   {R"({"entries":[],"directions":[1,{"from":"de","to":"en"}],"currentBuild":"1"})",
                    R"({"answers":[{"isStale":false,"readiness":"notChecked"},{"isStale":false,"readiness":"notChecked"}]})"},
                   {R"({"entries":[],"directions":[],"currentBuild":"1"})", R"({"answers":[]})"},
                   {R"({"entries":[{"direction":2,"verdict":{"macOSBuild":1}}],"directions":[1,2],"currentBuild":"1"})", std::nullopt},
                   {R"({"entries":[],"currentBuild":"1"})", std::nullopt},
               });
  const std::string record = R"({"direction":)" + de_en + R"(,"readiness":"ready","build":"24B","entries":)" + stored + "}";
  // A direction already stored is updated in place: the list stays at four entries, the new
  // verdict sits at index 0, and the unrelated 5 is kept.
  const json::Value recorded = call_json(pelko_apple_verdict_record, *json::parse(record))["entries"];
  // Stops the test on a wrong size, so the index reads below cannot run past the end.
  ASSERT_EQ(recorded.size(), 4u);
  EXPECT_EQ(recorded[0], *json::parse(R"({"direction":{"from":"de","to":"en"},"verdict":{"macOSBuild":"24B","readiness":"ready"}})"));
  EXPECT_EQ(recorded[1], 5);
  // With no matching entry the record is added at the end. Null is accepted for direction and
  // readiness as long as the keys are present.
  const json::Value appended =
      call_json(pelko_apple_verdict_record, *json::parse(R"({"direction":null,"readiness":null,"build":"1","entries":[5]})"));
  EXPECT_EQ(appended, *json::parse(R"({"entries":[5,{"direction":null,"verdict":{"macOSBuild":"1","readiness":null}}]})"));
  // The build must be text, the direction key must exist, and entries must be an array.
  expect_cases(pelko_apple_verdict_record, {{R"({"direction":1,"readiness":1,"build":1,"entries":[]})", std::nullopt},
                                            {R"({"readiness":1,"build":"1","entries":[]})", std::nullopt},
                                            {R"({"direction":1,"readiness":1,"build":"1","entries":{}})", std::nullopt}});
}

}  // namespace
}  // namespace pelko::testing
