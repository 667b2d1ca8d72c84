/*
 * Aggregates measured quantities into count, sum, minimum and maximum, and groups seven such
 * metrics into a bucket. A state travels in a circle: the read functions rebuild it from JSON, the
 * add functions change it, and the metric_json and bucket_json functions write it back with full
 * precision. The event functions are a one-way exit, since they round and cap the metric values
 * for the report.
 */
#include "services/usage/usage_counts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "json/keys.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::usage {
namespace {

// These values index UsageBucket::metrics, so their order must match METRICS; a shifted entry
// would file samples under another metric's name.
enum Metric : std::size_t { seconds, chars, chars_per_minute, latency_ms, recognize_ms, translate_ms, style_ms };

// Shorter speech gives no rate, as it would distort the figures: 5 characters in 0.05 seconds
// would come to 6000 per minute.
constexpr double minimum_speech_seconds = 0.1;

void add_if_number(UsageMetric& metric, const std::optional<double>& value) {
  if (value) add_sample(metric, *value);
}

// A stage that did not run is reported as 0 and is not counted.
void add_if_ran(UsageMetric& metric, const std::optional<double>& value) {
  if (value && *value > 0) add_sample(metric, *value);
}

}  // namespace

UsageMetric read_metric(const json::Value* value) {
  if (value == nullptr || !value->is_object()) return {};
  const json::Keys keys(*value);
  return {keys.required<json::Signed>("count"), keys.required<json::Number>("sum"),
          keys.required<json::Number>("minimum"), keys.required<json::Number>("maximum")};
}

UsageBucket read_bucket(const json::Value* value) {
  UsageBucket bucket;
  if (value == nullptr || !value->is_object()) return bucket;
  const json::Keys keys(*value);
  // The two counters fall back to 0, while a metric that is present must be complete.
  bucket.count = keys.lenient<json::Signed>("count", 0);
  bucket.tail_timeouts = keys.lenient<json::Signed>("tailTimeouts", 0);
  for (std::size_t i = 0; i < METRICS.size(); ++i) bucket.metrics[i] = read_metric(keys.find(METRICS[i]));
  return bucket;
}

json::Value metric_json(const UsageMetric& metric) {
  return {{"count", metric.count}, {"maximum", metric.maximum}, {"minimum", metric.minimum}, {"sum", metric.sum}};
}

json::Value bucket_json(const UsageBucket& bucket) {
  json::Value answer = {{"count", bucket.count}, {"tailTimeouts", bucket.tail_timeouts}};
  for (std::size_t i = 0; i < METRICS.size(); ++i) answer[std::string(METRICS[i])] = metric_json(bucket.metrics[i]);
  return answer;
}

void count_one(std::int64_t& count) {
  if (count < std::numeric_limits<std::int64_t>::max()) ++count;
}

void add_sample(UsageMetric& metric, double value) {
  // A rejected value leaves all four fields untouched, the count included.
  if (!std::isfinite(value) || value < 0) return;
  // The first sample sets both bounds. Starting from the initial 0 would pin the minimum there, as
  // no accepted value is below it.
  if (metric.count == 0) {
    metric.minimum = value;
    metric.maximum = value;
  } else {
    metric.minimum = std::min(metric.minimum, value);
    metric.maximum = std::max(metric.maximum, value);
  }
  count_one(metric.count);
  // A sum at the top of the range stays there: past it the sum would be no number to write back.
  metric.sum = std::min(metric.sum + value, std::numeric_limits<double>::max());
}

void bucket_add(UsageBucket& bucket, const UsageSample& sample) {
  count_one(bucket.count);
  add_if_number(bucket.metrics[seconds], sample.seconds);
  add_if_number(bucket.metrics[chars], sample.chars);
  add_if_number(bucket.metrics[latency_ms], sample.latency_ms);
  add_if_ran(bucket.metrics[recognize_ms], sample.recognize_ms);
  add_if_ran(bucket.metrics[translate_ms], sample.translate_ms);
  add_if_ran(bucket.metrics[style_ms], sample.style_ms);
  // The rate needs both measurements from the same use, so it is computed here per sample and not
  // later from the sums. 90 characters in 4.5 seconds give 90 / 4.5 * 60 = 1200. Zero characters
  // count in chars but add no rate.
  if (sample.speech_seconds && sample.chars && *sample.chars > 0 && *sample.speech_seconds >= minimum_speech_seconds) {
    const double per_minute = *sample.chars / *sample.speech_seconds * 60;
    if (std::isfinite(per_minute)) add_sample(bucket.metrics[chars_per_minute], per_minute);
  }
}

std::int64_t usage_integer(double value) {
  // Infinity gives 0, not the cap; NaN ends here too.
  if (!std::isfinite(value) || !(value > 0)) return 0;
  // The cap comes before the cast, because converting a double beyond the integer's range is
  // undefined. 0.4 gives 0 and 0.5 gives 1.
  return static_cast<std::int64_t>(std::min(std::round(value), static_cast<double>(maximum)));
}

json::Value metric_event(const UsageMetric& metric, std::string_view name) {
  json::Value fields = json::Value::object();
  if (metric.count == 0) return fields;
  std::string suffix;
  if (!name.empty()) {
    std::size_t rest = 0;
    // Moves `rest` past the whole first code point, so a multi-byte letter is not split:
    // "latencyMs" becomes "LatencyMs" and the field "sumLatencyMs". An empty name gives the bare
    // "sum".
    text::next_code_point(name, rest);
    suffix = text::upper_case(name.substr(0, rest));
    suffix.append(name.substr(rest));
  }
  fields["sum" + suffix] = usage_integer(metric.sum);
  fields["min" + suffix] = usage_integer(metric.minimum);
  fields["max" + suffix] = usage_integer(metric.maximum);
  return fields;
}

json::Value bucket_event(const UsageBucket& bucket) {
  json::Value event = json::Value::object();
  if (bucket.count == 0) return event;
  event["count"] = bucket.count;
  if (bucket.tail_timeouts > 0) event["tailTimeouts"] = bucket.tail_timeouts;
  // The suffixes differ between metrics, so merging overwrites nothing; a metric without samples
  // adds no fields.
  for (std::size_t i = 0; i < METRICS.size(); ++i) event.update(metric_event(bucket.metrics[i], METRICS[i]));
  return event;
}

}  // namespace pelko::usage
