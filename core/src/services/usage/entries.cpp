/*
 * Exposes the usage counters as C functions that take a JSON request and return a JSON answer.
 * Functions with input go through json::answer_keys, those without through json::answer_constant.
 * No counter is kept here: the add functions read the aggregate from "state", change a local copy
 * and return the whole of it, so the caller has to send that answer back as the next "state" for
 * counts to build up. The event functions turn such a state into report fields.
 */
#include <cmath>

#include "json/entry.h"
#include "pelko_core.h"
#include "services/usage/usage_counts.h"
#include "services/usage/window_event.h"
#include "translation/languages/language_codes.h"

namespace pelko::usage {
namespace {

using json::Keys;
using json::Value;

// A number under the key; absent, null and every other kind read as not measured.
std::optional<double> measured(const Keys& keys, std::string_view key) {
  const Value* value = keys.find(key);
  if (value == nullptr) return std::nullopt;
  return json::Number{}.read(*value);
}

// A product that is not finite counts as not measured.
std::optional<double> milliseconds(const std::optional<double>& seconds) {
  // The product is tested, not the input: 1e306 seconds is finite, but times 1000 it overflows to
  // infinity.
  if (!seconds || !std::isfinite(*seconds * 1000)) return std::nullopt;
  return *seconds * 1000;
}

// Ties a key combination to its mode name. Both the single lookup and the full listing read the
// same rows, so a new row reaches both.
struct ModeRow {
  std::string_view combo;
  std::string_view mode;
};

constexpr ModeRow mode_rows[] = {
    {"optionSpace", "plain"},
    {"optionCtrlSpace", "translate"},
    {"optionCmdSpace", "secretary"},
    {"promptDictation", "prompt"},
};

Value metric_add_answer(const Keys& keys) {
  UsageMetric metric = read_metric(keys.find("state"));
  // Without a measured value the state is returned as it was read, which for an absent state is
  // the all-zero metric.
  if (const auto value = measured(keys, "value")) add_sample(metric, *value);
  return metric_json(metric);
}

Value metric_event_answer(const Keys& keys) {
  const UsageMetric metric = read_metric(keys.find("state"));
  // The name is required even when the metric has counted nothing and the answer is an empty
  // object.
  return metric_event(metric, keys.required<json::Text>("name"));
}

Value bucket_add_answer(const Keys& keys) {
  UsageBucket bucket = read_bucket(keys.find("state"));
  // The values follow the member order of UsageSample. They share one type, so two swapped entries
  // would still compile and be counted under the wrong metric.
  bucket_add(bucket, {measured(keys, "seconds"), measured(keys, "chars"), measured(keys, "speechSeconds"),
                      measured(keys, "latencyMs"), measured(keys, "recognizeMs"), measured(keys, "translateMs"),
                      measured(keys, "styleMs")});
  return bucket_json(bucket);
}

Value bucket_event_answer(const Keys& keys) { return bucket_event(read_bucket(keys.find("state"))); }

Value integer_answer(const Keys& keys) {
  return {{"value", usage_integer(measured(keys, "value").value_or(0))}};
}

// Takes times in seconds and derives the speech time itself, where bucket_add_answer expects
// milliseconds and a given "speechSeconds".
Value dictation_add_answer(const Keys& keys) {
  UsageBucket bucket = read_bucket(keys.find("state"));
  const double seconds = measured(keys, "seconds").value_or(0);
  const auto latency = measured(keys, "latency");
  // The latency is part of the duration: 6 seconds with a latency of 1.5 leave 4.5 seconds of
  // speech.
  const double speech = seconds - latency.value_or(0);
  // An absent "seconds" is passed as 0 and so counted as a sample of 0, while the other absent
  // values are left out. A speech time of 0 is below the minimum for a rate, so no charsPerMinute
  // sample arises.
  bucket_add(bucket, {seconds, measured(keys, "characters"), speech > 0 ? speech : 0, milliseconds(latency),
                      milliseconds(measured(keys, "recognizeElapsed")),
                      milliseconds(measured(keys, "translateElapsed")), milliseconds(measured(keys, "styleElapsed"))});
  const Value* tail = keys.find("tailTimedOut");
  // Anything but a true boolean counts as no timeout. The use itself is already counted by
  // bucket_add.
  if (tail != nullptr && tail->is_boolean() && tail->get<bool>()) count_one(bucket.tail_timeouts);
  return bucket_json(bucket);
}

Value mode_name_answer(const Keys& keys) {
  const auto combo = keys.required<json::Text>("combo");
  for (const ModeRow& row : mode_rows) {
    if (row.combo == combo) return {{"mode", row.mode}};
  }
  // The match is exact, including case; an unknown combination refuses the request instead of
  // falling back to a default mode.
  throw json::Refused{};
}

Value mode_names_answer() {
  Value modes = Value::object();
  for (const ModeRow& row : mode_rows) modes[std::string(row.combo)] = row.mode;
  return {{"modes", std::move(modes)}};
}

Value keyboard_kinds_answer() { return {{"kinds", languages::texts_to_json_array(keyboard_kinds)}}; }

// "minimumSpeechSeconds" repeats the value of minimum_speech_seconds, which is local to
// usage_counts.cpp; the two have to change together. "maximum" comes from the shared constant.
Value limits_answer() {
  return {{"maxHoldSeconds", 300}, {"maxQueued", 200},   {"maximum", maximum},
          {"minimumSpeechSeconds", 0.1}, {"quietSeconds", 60}, {"windowSeconds", 3600}};
}

}  // namespace
}  // namespace pelko::usage

extern "C" {

char* pelko_usage_metric_add(const char* request) {
  return pelko::json::answer_keys(request, pelko::usage::metric_add_answer);
}

char* pelko_usage_metric_event(const char* request) {
  return pelko::json::answer_keys(request, pelko::usage::metric_event_answer);
}

char* pelko_usage_bucket_add(const char* request) {
  return pelko::json::answer_keys(request, pelko::usage::bucket_add_answer);
}

char* pelko_usage_bucket_event(const char* request) {
  return pelko::json::answer_keys(request, pelko::usage::bucket_event_answer);
}

char* pelko_usage_integer(const char* request) {
  return pelko::json::answer_keys(request, pelko::usage::integer_answer);
}

char* pelko_usage_dictation_add(const char* request) {
  return pelko::json::answer_keys(request, pelko::usage::dictation_add_answer);
}

char* pelko_usage_mode_name(const char* request) {
  return pelko::json::answer_keys(request, pelko::usage::mode_name_answer);
}

char* pelko_usage_mode_names(const char*) {
  return pelko::json::answer_constant(pelko::usage::mode_names_answer);
}

char* pelko_usage_keyboard_kinds(const char*) {
  return pelko::json::answer_constant(pelko::usage::keyboard_kinds_answer);
}

char* pelko_usage_limits(const char*) {
  return pelko::json::answer_constant(pelko::usage::limits_answer);
}

char* pelko_usage_window_event(const char* request) {
  return pelko::json::answer_keys(request, pelko::usage::window_event);
}

}
