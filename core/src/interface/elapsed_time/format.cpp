/*
 * Splits a second count into hours, minutes and seconds and joins them in the requested shape,
 * with an empty result for a shape it does not know.
 */
#include "interface/elapsed_time/format.h"

#include <algorithm>

namespace pelko::elapsed_time {
namespace {

std::string two_digits(std::int64_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

std::optional<std::string> format_elapsed_seconds(std::int64_t seconds, std::string_view shape) {
  const std::int64_t s = std::max<std::int64_t>(seconds, 0);
  const std::int64_t hours = s / 3600;
  const std::int64_t minutes = s % 3600 / 60;
  const std::string rest = two_digits(minutes) + ":" + two_digits(s % 60);
  if (shape == "timestamp") return two_digits(hours) + ":" + rest;
  if (shape != "padded" && shape != "compact") return std::nullopt;
  // Here 3661 gives 1:01:01 for both remaining shapes, while 61 falls through and gives 01:01
  // padded or 1:01 compact.
  if (hours > 0) return std::to_string(hours) + ":" + rest;
  return shape == "padded" ? rest : std::to_string(minutes) + ":" + two_digits(s % 60);
}

}  // namespace pelko::elapsed_time
