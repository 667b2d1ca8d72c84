/*
 * Turns a JSON time into seconds since 1970 as a double. A number passes through as it is, while a
 * string goes through a strict parser that reads digit groups at fixed positions, then checks
 * separators and ranges, then takes an optional fraction and a required zone. Only a text used up
 * to its last character gives a value. The date part becomes a day count by integer arithmetic,
 * without the platform's time zone functions.
 */
#include "services/update_feed/time_value.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace pelko::update_feed {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The number of `count` ASCII digits at `at`, none when one of them is not a digit.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
  // Tested first, so a group that runs past the end, as in a zone cut to "+02", gives none instead
  // of reading outside the text.
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!is_digit(text[i])) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Indexes without a check: the month must already be 1 to 12, which read_time_text tests before
  // it asks for the day limit.
  return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t days_from_civil(std::int64_t year, int month, int day) {
  // January and February count as the end of the year before, which puts the leap day last in the
  // shifted year.
  year -= month <= 2;
  // Division truncates toward zero, so a negative year is moved down by 399 first: year -1 gives
  // era -1 and year_of_era 399.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;
  // Counted from 1 March: that day gives 0, and 1 April gives (153 + 2) / 5 = 31.
  const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // An era of 400 years has 146097 days; 1970-01-01 comes to 4 * 146097 + 135080 = 719468, hence 0
  // after the subtraction.
  return era * 146097 + day_of_era - 719468;
}

std::optional<double> read_time_text(std::string_view text) {
  // The shortest text is 19 characters of date and time plus "Z"; this also keeps the fixed
  // indexes below in range.
  if (text.size() < 20) return std::nullopt;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
  }
  const auto year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
  const auto hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') return std::nullopt;
  if (*month < 1 || *month > 12 || *day < 1 || *day > days_in_month(*year, *month)) return std::nullopt;
  if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;

  std::size_t at = 19;
  double fraction = 0;
  if (text[at] == '.') {
    std::size_t end = at + 1;
    while (end < text.size() && is_digit(text[end])) ++end;
    if (end == at + 1) return std::nullopt;
    // The cut text begins with the point, so ".25" is read as "0.25".
    fraction = std::strtod(("0" + std::string(text.substr(at, end - at))).c_str(), nullptr);
    at = end;
  }
  if (at >= text.size()) return std::nullopt;
  std::int64_t offset = 0;
  if (text[at] == 'Z') {
    ++at;
  } else if (text[at] == '+' || text[at] == '-') {
    const auto zone_hours = digits(text, at + 1, 2), zone_minutes = digits(text, at + 4, 2);
    // Index at + 3 lies inside the text because the minutes after it have already been read.
    if (!zone_hours || !zone_minutes || text[at + 3] != ':') return std::nullopt;
    if (*zone_hours > 23 || *zone_minutes > 59) return std::nullopt;
    // A zone ahead of UTC is subtracted later: 12:00+02:00 has offset 7200 and becomes 10:00 UTC.
    offset = (*zone_hours * 60 + *zone_minutes) * 60 * (text[at] == '+' ? 1 : -1);
    at += 6;
  } else {
    return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  const std::int64_t seconds =
      days_from_civil(*year, *month, *day) * 86400 + *hour * 3600 + *minute * 60 + *second - offset;
  return static_cast<double>(seconds) + fraction;
}

}  // namespace

std::optional<double> read_time_value(const json::Value& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return read_time_text(value.get_ref<const std::string&>());
  return std::nullopt;
}

}  // namespace pelko::update_feed
