/*
 * Checks the usage counters from single samples up to the event for a whole window. A metric holds
 * count, sum, minimum and maximum; a bucket groups metrics with a use count and tail timeouts; a
 * window event gathers buckets and breakdowns into one record. The state is passed in and returned
 * with each call, so the tests build up totals by feeding answers back. Metrics keep exact values,
 * and rounding and capping are checked only where events or integers are written.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// Serves both as an expected answer and as a state to send.
Value metric(std::int64_t count, double sum, double minimum, double maximum) {
  return {{"count", count}, {"sum", sum}, {"minimum", minimum}, {"maximum", maximum}};
}

TEST(UsageMetricAdd, CountsFiniteSamplesNotBelowZero) {
  // Null stands for a metric without samples. The first sample must set the minimum itself:
  // compared with a starting 0, the samples 5, 3 and 8 would give 0 instead of 3.
  Value state = nullptr;
  for (const double value : {5.0, 3.0, 8.0}) state = call_json(pelko_usage_metric_add, {{"state", state}, {"value", value}});
  EXPECT_EQ(state, metric(3, 16, 3, 8));
  // A skipped sample is not an error; the state comes back as it was, here all zeros.
  for (const char* skipped : {R"({"value":-1})", R"({"value":null})", R"({"value":"5"})", "{}"}) {
    EXPECT_EQ(call(pelko_usage_metric_add, skipped), R"({"count":0,"maximum":0.0,"minimum":0.0,"sum":0.0})") << skipped;
  }
  // Negative zero is not below zero, so it counts. Minimum and maximum keep its sign, while 0.0 +
  // -0.0 gives a sum of 0.0.
  EXPECT_EQ(call(pelko_usage_metric_add, R"({"value":-0.0})"), R"({"count":1,"maximum":-0.0,"minimum":-0.0,"sum":0.0})");
}

// An object must be a complete metric, so even "{}" is refused, while a value that is no object
// reads as an empty metric. The second count is one above the signed 64-bit maximum.
TEST(UsageMetric, MalformedStatesAreRefusedAndNonObjectsReadAsZero) {
  for (const char* metric : {
           R"({"count":1.5,"sum":1,"minimum":1,"maximum":1})",
           R"({"count":9223372036854775808,"sum":1,"minimum":1,"maximum":1})",
           R"({"count":1,"sum":1,"minimum":1})",
           R"({"count":1,"sum":"1","minimum":1,"maximum":1})",
           "{}",
       }) {
    // The same broken metric goes through each entry that reads one, directly or nested in a
    // bucket, so that they agree on what they refuse.
    const std::string state = std::string(R"({"state":)") + metric + "}";
    EXPECT_FALSE(call(pelko_usage_metric_add, state)) << metric;
    EXPECT_FALSE(call(pelko_usage_metric_event, std::string(R"({"name":"x","state":)") + metric + "}")) << metric;
    const std::string bucket = std::string(R"({"state":{"latencyMs":)") + metric + "}}";
    EXPECT_FALSE(call(pelko_usage_bucket_add, bucket)) << metric;
    EXPECT_FALSE(call(pelko_usage_bucket_event, bucket)) << metric;
    EXPECT_FALSE(call(pelko_usage_dictation_add, bucket)) << metric;
    EXPECT_FALSE(call(pelko_usage_window_event, std::string(R"({"build":"1","hover":{"latencyMs":)") + metric + "}}")) << metric;
  }
  // A negative count is a valid integer and is kept. The request brings no sample, so the state
  // returns unchanged.
  EXPECT_EQ(call(pelko_usage_metric_add, R"({"state":{"count":-2,"sum":1,"minimum":0,"maximum":1.5}})"),
            R"({"count":-2,"maximum":1.5,"minimum":0.0,"sum":1.0})");
  // A bucket's own count is read more leniently than a metric's: 2.0 and "7" both read as 0, and
  // this use makes it 1.
  EXPECT_EQ(call_json(pelko_usage_bucket_add, {{"state", {{"seconds", 4}, {"count", 2.0}}}})["count"], 1);
  EXPECT_EQ(call_json(pelko_usage_bucket_add, {{"state", {{"count", "7"}, {"tailTimeouts", 1}}}})["tailTimeouts"], 1);
  EXPECT_EQ(call_json(pelko_usage_bucket_add, {{"state", Value::object()}})["count"], 1);
  EXPECT_EQ(call_json(pelko_usage_metric_add, {{"state", 4}})["count"], 0);
  EXPECT_FALSE(call(pelko_usage_bucket_add, "[]"));
}

TEST(UsageBucketAdd, CountsEveryUseAndOnlyTheStagesThatRan) {
  // A request without a state or samples still counts as one use, with each metric left empty.
  const Value only_state = call_json(pelko_usage_bucket_add, Value::object());
  EXPECT_EQ(only_state["count"], 1);
  for (const char* name : {"seconds", "chars", "charsPerMinute", "latencyMs", "recognizeMs", "translateMs", "styleMs"}) {
    EXPECT_EQ(only_state[name], metric(0, 0, 0, 0)) << name;
  }
  EXPECT_EQ(only_state["tailTimeouts"], 0);

  // Zero means different things here: a length of 0 s is a real sample, while 0 ms for a stage
  // means it did not run. The rate is 120 characters in 30 s, which is 240 a minute.
  const Value bucket = call_json(pelko_usage_bucket_add, {{"seconds", 0}, {"recognizeMs", 0}, {"translateMs", 250},
                                                          {"styleMs", nullptr}, {"chars", 120}, {"speechSeconds", 30}});
  EXPECT_EQ(bucket["seconds"], metric(1, 0, 0, 0));
  EXPECT_EQ(bucket["recognizeMs"]["count"], 0);
  EXPECT_EQ(bucket["translateMs"], metric(1, 250, 250, 250));
  EXPECT_EQ(bucket["styleMs"]["count"], 0);
  EXPECT_EQ(bucket["charsPerMinute"], metric(1, 240, 240, 240));

  // No rate is taken from speech shorter than the published minimum of 0.1 s or from a use without
  // characters.
  for (const Value& sample : {Value{{"chars", 120}, {"speechSeconds", 0.05}}, Value{{"chars", 0}, {"speechSeconds", 30}}}) {
    EXPECT_EQ(call_json(pelko_usage_bucket_add, sample)["charsPerMinute"]["count"], 0) << sample;
  }
}

TEST(UsageBucketEvent, WritesRoundedFieldsOfTheCountedMetrics) {
  Value state = call_json(pelko_usage_bucket_add, Value::object());
  state["count"] = 2;
  state["tailTimeouts"] = 1;
  // Sum, minimum and maximum are rounded separately: 9.4 becomes 9, 3.9 becomes 4 and 5.5 becomes
  // 6. The rounded fields therefore need not add up. Metrics without samples write no fields.
  state["seconds"] = metric(2, 9.4, 3.9, 5.5);
  EXPECT_EQ(call(pelko_usage_bucket_event, json::write({{"state", state}})),
            R"({"count":2,"maxSeconds":6,"minSeconds":4,"sumSeconds":9,"tailTimeouts":1})");
  // A timeout count of zero is left out rather than written as 0.
  state["tailTimeouts"] = 0;
  EXPECT_EQ(call(pelko_usage_bucket_event, json::write({{"state", state}})),
            R"({"count":2,"maxSeconds":6,"minSeconds":4,"sumSeconds":9})");
  // The bucket's count decides: at 0 the event is empty, although the seconds metric still holds
  // two samples.
  state["count"] = 0;
  EXPECT_EQ(call(pelko_usage_bucket_event, json::write({{"state", state}})), "{}");
}

TEST(UsageMetricEvent, NamesTheFieldsAfterTheMetric) {
  // 7.5 and 2.5 both lie on a half and go up, to 8 and 3; rounding to even would give 2 for the
  // latter.
  const Value state = metric(2, 7.5, 2.5, 5);
  EXPECT_EQ(call(pelko_usage_metric_event, json::write({{"state", state}, {"name", "seconds"}})),
            R"({"maxSeconds":5,"minSeconds":3,"sumSeconds":8})");
  EXPECT_EQ(call(pelko_usage_metric_event, json::write({{"state", state}, {"name", "latencyMs"}})),
            R"({"maxLatencyMs":5,"minLatencyMs":3,"sumLatencyMs":8})");
  // Upper-casing the first letter follows Unicode and may lengthen the name: "ß" becomes "SS".
  EXPECT_EQ(call(pelko_usage_metric_event, json::write({{"state", state}, {"name", "ßx"}})),
            R"({"maxSSx":5,"minSSx":3,"sumSSx":8})");
  EXPECT_EQ(call(pelko_usage_metric_event, json::write({{"state", state}, {"name", ""}})), R"({"max":5,"min":3,"sum":8})");
  // Without a state the metric has no samples, so there is nothing to write. A missing name,
  // checked next, is refused instead.
  EXPECT_EQ(call(pelko_usage_metric_event, R"({"name":"seconds"})"), "{}");
  EXPECT_FALSE(call(pelko_usage_metric_event, R"({"state":{"count":1,"sum":1,"minimum":1,"maximum":1}})"));
}

TEST(UsageInteger, RoundsHalvesAwayAndCaps) {
  struct Case {
    const char* request;
    const char* answer;
  };
  // 2.5 and 0.5 tell this rounding from rounding to even, which would give 2 and 0. Negative,
  // missing and text values become 0 instead of being refused, and 5e12 stops at the cap of
  // 999999999.
  const Case cases[] = {
      {R"({"value":2.5})", R"({"value":3})"},       {R"({"value":0.4})", R"({"value":0})"},
      {R"({"value":0.5})", R"({"value":1})"},       {R"({"value":-7})", R"({"value":0})"},
      {R"({"value":5e12})", R"({"value":999999999})"}, {R"({"value":"3"})", R"({"value":0})"},
      {"{}", R"({"value":0})"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_usage_integer, c.request), c.answer) << c.request;
}

TEST(UsageDictationAdd, TurnsADictationIntoASample) {
  // Times arrive in seconds and are stored in milliseconds, so a latency of 2 becomes 2000. The
  // rate leaves the latency out of the speech time: 50 characters in 12 - 2 = 10 s is 300 a
  // minute.
  Value bucket = call_json(pelko_usage_dictation_add, {{"seconds", 12}, {"latency", 2}, {"characters", 50},
                                                       {"recognizeElapsed", 0.25}, {"translateElapsed", 0},
                                                       {"styleElapsed", nullptr}, {"tailTimedOut", true}});
  EXPECT_EQ(bucket["count"], 1);
  EXPECT_EQ(bucket["seconds"], metric(1, 12, 12, 12));
  EXPECT_EQ(bucket["latencyMs"], metric(1, 2000, 2000, 2000));
  EXPECT_EQ(bucket["charsPerMinute"], metric(1, 300, 300, 300));
  EXPECT_EQ(bucket["recognizeMs"], metric(1, 250, 250, 250));
  // An elapsed time of 0 and a null both mean that the stage did not run.
  EXPECT_EQ(bucket["translateMs"]["count"], 0);
  EXPECT_EQ(bucket["styleMs"]["count"], 0);
  EXPECT_EQ(bucket["tailTimeouts"], 1);
  bucket = call_json(pelko_usage_dictation_add, {{"state", bucket}, {"tailTimedOut", true}});
  EXPECT_EQ(bucket["tailTimeouts"], 2);
  EXPECT_EQ(bucket["count"], 2);
  EXPECT_EQ(bucket["seconds"], metric(2, 12, 0, 12));  // a missing length counts as 0
  // Only a true boolean counts as a timeout; the number 1 does not.
  bucket = call_json(pelko_usage_dictation_add, {{"state", bucket}, {"tailTimedOut", 1}});
  EXPECT_EQ(bucket["tailTimeouts"], 2);

  // The latency exceeds the length, so the speech time would be -1 s. No rate is taken, but the
  // characters still count.
  const Value late = call_json(pelko_usage_dictation_add, {{"seconds", 2}, {"latency", 3}, {"characters", 50}});
  EXPECT_EQ(late["charsPerMinute"]["count"], 0);
  EXPECT_EQ(late["chars"], metric(1, 50, 50, 50));
  // A text length counts as 0, like a missing one, and still makes a sample.
  EXPECT_EQ(call_json(pelko_usage_dictation_add, {{"seconds", "12"}})["seconds"], metric(1, 0, 0, 0));
}

// Counts taken from a request may already stand at the top of their range: they stay there.
TEST(UsageCounts, StayAtTheTopOfTheirRange) {
  // Adding one to this value would overflow a signed 64-bit integer, which is undefined behaviour
  // in C++.
  constexpr std::int64_t top = std::numeric_limits<std::int64_t>::max();
  const Value full = metric(top, 1, 1, 1);
  const Value bucket = {{"count", top}, {"tailTimeouts", top}, {"seconds", full}, {"chars", full}};
  struct Case {
    Entry entry;
    Value request;
    const char* counter;
  };
  // The last row sends no length, yet the seconds metric is still updated, because a missing
  // length counts as a sample of 0.
  const Case cases[] = {
      {pelko_usage_metric_add, {{"state", full}, {"value", 2}}, "count"},
      {pelko_usage_bucket_add, {{"state", bucket}, {"seconds", 2}, {"chars", 3}}, "count"},
      {pelko_usage_dictation_add, {{"state", bucket}, {"seconds", 2}, {"characters", 3}, {"tailTimedOut", true}}, "count"},
      {pelko_usage_dictation_add, {{"state", bucket}, {"tailTimedOut", true}}, "tailTimeouts"},
  };
  for (const Case& c : cases) {
    const Value answer = call_json(c.entry, c.request);
    EXPECT_EQ(answer[c.counter], top) << json::write(c.request);
    // The metric entry answers with a bare metric, which has no "seconds" to look into.
    if (c.entry != pelko_usage_metric_add) {
      EXPECT_EQ(answer["seconds"]["count"], top) << json::write(c.request);
    }
  }
  const Value bucket_after = call_json(pelko_usage_bucket_add, {{"state", bucket}, {"chars", 3}});
  // Only the count stands still; the sum goes on to 1 + 3 = 4 and the maximum rises to 3.
  EXPECT_EQ(bucket_after["chars"], metric(top, 4, 1, 3));
  // So does a sum: it stays a number the next call reads back.
  constexpr double largest = std::numeric_limits<double>::max();
  const Value summed = call_json(pelko_usage_metric_add, {{"state", metric(1, largest, 1, largest)}, {"value", largest}});
  // Adding the two largest doubles would give infinity, which JSON cannot write as a number, so
  // the sum is held at the largest finite value.
  EXPECT_EQ(summed, metric(2, largest, 1, largest));
}

TEST(UsageModes, MapTheFourCombinationsExactly) {
  EXPECT_EQ(call(pelko_usage_mode_name, R"({"combo":"optionCmdSpace"})"), R"({"mode":"secretary"})");
  EXPECT_EQ(call(pelko_usage_mode_name, R"({"combo":"promptDictation"})"), R"({"mode":"prompt"})");
  // Names match in exact case, and an unknown one is refused rather than mapped to a default.
  for (const char* request : {R"({"combo":"OptionSpace"})", R"({"combo":5})", "{}", "[]"}) {
    EXPECT_FALSE(call(pelko_usage_mode_name, request)) << request;
  }
  EXPECT_EQ(call(pelko_usage_mode_names, nullptr),
            R"({"modes":{"optionCmdSpace":"secretary","optionCtrlSpace":"translate","optionSpace":"plain","promptDictation":"prompt"}})");
}

TEST(UsageConstants, PublishKindsAndLimits) {
  EXPECT_EQ(call(pelko_usage_keyboard_kinds, nullptr),
            R"({"kinds":["layout","context","letter","typo","typoModel","undone"]})");
  // A request that is not JSON still gets the answer, so the content is not read.
  EXPECT_EQ(call(pelko_usage_limits, "not json"),
            R"({"maxHoldSeconds":300,"maxQueued":200,"maximum":999999999,"minimumSpeechSeconds":0.1,"quietSeconds":60,"windowSeconds":3600})");
}

// Shows which parts of a window reach the event and which make it count as non-empty. The two
// differ: a language breakdown alone is written, yet the window still counts as empty.
TEST(UsageWindowEvent, SendsWhatTheWindowHolds) {
  struct Case {
    const char* name;
    Value window;
    std::string event;
    bool is_empty;
  };
  const Value failures = {{"model_load", 2}};
  // Keyboard counts must be whole, positive and of a known kind, so 2.5, -2 and "nokind" are
  // dropped. "undone" is listed but left out of the total: typo 3 and undone 1 give 3, and undone
  // alone gives 0 but is not empty. Each kind is capped, and so is their total. Pairs without
  // subtitle uses are dropped, as is a model that is empty or not text.
  const Case cases[] = {
      {"only the build", {{"build", "1.2"}, {"windowSeconds", 300}}, R"({"build":"1.2","windowSeconds":300})", true},
      {"rounded length", {{"build", "1"}, {"windowSeconds", 299.6}}, R"({"build":"1","windowSeconds":300})", true},
      {"negative length", {{"build", "1"}, {"windowSeconds", -5}}, R"({"build":"1","windowSeconds":0})", true},
      {"text length", {{"build", "1"}, {"windowSeconds", "300"}}, R"({"build":"1","windowSeconds":0})", true},
      {"failures alone", {{"build", "1"}, {"dictationFailures", failures}},
       R"({"build":"1","dictation":{"failed":{"model_load":2}},"windowSeconds":0})", false},
      {"empty failures", {{"build", "1"}, {"dictationFailures", Value::object()}}, R"({"build":"1","windowSeconds":0})", true},
      {"languages without dictations", {{"build", "1"}, {"dictationByLanguage", {{"en", 1}}}},
       R"({"build":"1","dictation":{"byLanguage":{"en":1}},"windowSeconds":0})", true},
      {"keyboard kinds",
       {{"build", "1"}, {"keyboardByKind", {{"typo", 3}, {"undone", 1}, {"layout", 2.5}, {"nokind", 4}, {"letter", -2}}}},
       R"({"build":"1","keyboard":{"byKind":{"typo":3,"undone":1},"count":3},"windowSeconds":0})", false},
      {"only undone", {{"build", "1"}, {"keyboardByKind", {{"undone", 2}}}},
       R"({"build":"1","keyboard":{"byKind":{"undone":2},"count":0},"windowSeconds":0})", false},
      {"capped keyboard", {{"build", "1"}, {"keyboardByKind", {{"typo", 5000000000}, {"layout", 999999999}}}},
       R"({"build":"1","keyboard":{"byKind":{"layout":999999999,"typo":999999999},"count":999999999},"windowSeconds":0})",
       false},
      {"subtitle pairs without subtitles", {{"build", "1"}, {"subtitlesByPair", {{"en-ru", 1}}}},
       R"({"build":"1","windowSeconds":0})", true},
      {"empty and numeric model", {{"build", "1"}, {"model", ""}, {"keyboardByKind", 3}}, R"({"build":"1","windowSeconds":0})", true},
      {"numeric model", {{"build", "1"}, {"model", 4}}, R"({"build":"1","windowSeconds":0})", true},
  };
  for (const auto& c : cases) {
    const Value answer = call_json(pelko_usage_window_event, c.window);
    // Compared as text, so the key order and integers without a fraction are checked as well.
    EXPECT_EQ(json::write(answer["event"]), c.event) << c.name;
    EXPECT_EQ(answer["isEmpty"], c.is_empty) << c.name;
  }
}

TEST(UsageWindowEvent, SectionsCarryTheirBucketEventsAndBreakdowns) {
  // One use of 2 s, shared by three sections, so each must produce the same bucket fields.
  const Value used = call_json(pelko_usage_bucket_add, {{"seconds", 2}});
  const Value window = {{"build", "2.0"},
                        {"model", "parakeet"},
                        {"plainDictation", used},
                        {"secretary", used},
                        {"secretaryByLanguage", {{"ru", 1}}},
                        {"secretaryByCompute", {{"cpu", 1}}},
                        {"hover", used},
                        {"hoverByPair", {{"en-uk", 1}}},
                        {"dictationByMode", {{"plain", 1}}},
                        {"startedAt", 5}};
  const Value bucket_event = {{"count", 1}, {"maxSeconds", 2}, {"minSeconds", 2}, {"sumSeconds", 2}};
  Value secretary = bucket_event;
  // A breakdown sits beside the bucket fields in its section, not in a level of its own.
  secretary["byLanguage"] = {{"ru", 1}};
  secretary["byCompute"] = {{"cpu", 1}};
  Value hover = bucket_event;
  hover["byPair"] = {{"en-uk", 1}};
  const Value answer = call_json(pelko_usage_window_event, window);
  // `plainDictation` is written as "plain", and "dictation" holds only its breakdown because no
  // dictation bucket was sent. `startedAt` does not appear, and the missing length is written as
  // 0.
  EXPECT_EQ(answer["event"], (Value{{"build", "2.0"},
                                    {"model", "parakeet"},
                                    {"windowSeconds", 0},
                                    {"plain", bucket_event},
                                    {"dictation", {{"byMode", {{"plain", 1}}}}},
                                    {"secretary", secretary},
                                    {"hover", hover}}));
  EXPECT_EQ(answer["isEmpty"], false);

  // The build must be present and be text. The last request has a metric with a count but no sum,
  // minimum or maximum, and that refuses the whole window.
  for (const Value& refused : {Value{{"build", 3}}, Value::object(),
                               Value{{"build", "1"}, {"hover", {{"styleMs", {{"count", 1}}}}}}}) {
    EXPECT_FALSE(call(pelko_usage_window_event, json::write(refused))) << refused;
  }
}

}  // namespace
}  // namespace pelko::testing
