#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "json/value.h"

namespace pelko::usage {

// The cap of every integer in a usage event.
inline constexpr std::int64_t maximum = 999999999;

// The aggregate of one measured quantity; minimum and maximum are 0 while nothing is counted.
struct UsageMetric {
  std::int64_t count = 0;
  double sum = 0;
  double minimum = 0;
  double maximum = 0;
};

// The metrics of a bucket, always all of them, in this order.
inline constexpr std::array<std::string_view, 7> METRICS = {
    "seconds", "chars", "charsPerMinute", "latencyMs", "recognizeMs", "translateMs", "styleMs",
};

// The counters of one kind of use within a window; `metrics` follows `METRICS`.
struct UsageBucket {
  std::int64_t count = 0;
  std::int64_t tail_timeouts = 0;
  std::array<UsageMetric, METRICS.size()> metrics{};
};

// One counted use; an absent value was not measured.
struct UsageSample {
  std::optional<double> seconds;
  std::optional<double> chars;
  std::optional<double> speech_seconds;
  std::optional<double> latency_ms;
  std::optional<double> recognize_ms;
  std::optional<double> translate_ms;
  std::optional<double> style_ms;
};

// Absent or not an object reads as zero; an object must hold all four keys (a whole "count"),
// else the request is refused.
UsageMetric read_metric(const json::Value* value);
// Absent or not an object reads as empty; a malformed metric inside refuses the request.
UsageBucket read_bucket(const json::Value* value);

json::Value metric_json(const UsageMetric& metric);
json::Value bucket_json(const UsageBucket& bucket);

// Raises a count by one; a count already at the top of its range stays there.
void count_one(std::int64_t& count);
// Counts `value` when it is a finite number not below zero; the sum stops at the largest finite value.
void add_sample(UsageMetric& metric, double value);
// Counts one use, whatever it holds, and its measured values.
void bucket_add(UsageBucket& bucket, const UsageSample& sample);

// A finite value above 0 rounded half away from zero and capped at `maximum`; anything else 0.
std::int64_t usage_integer(double value);

// "sum", "min" and "max" followed by the name with a capital first letter; nothing while the
// metric has counted nothing.
json::Value metric_event(const UsageMetric& metric, std::string_view name);
// "count", "tailTimeouts" when above 0 and the fields of each metric; empty for an unused bucket.
json::Value bucket_event(const UsageBucket& bucket);

}  // namespace pelko::usage
