#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json/value.h"

namespace pelko::hunt {

inline constexpr std::array<std::string_view, 11> statuses = {
    "new", "needInfo", "confirmed", "planned", "shipped", "wontfix", "duplicate", "notABug", "spam", "closed", "noAnswer",
};
inline constexpr std::array<std::string_view, 4> open_statuses = {"new", "needInfo", "confirmed", "planned"};
inline constexpr std::array<std::string_view, 4> kinds = {"bug", "feature", "dictation", "keyboard"};
inline constexpr std::array<std::string_view, 4> categories = {"broken", "inconvenient", "ugly", "text"};
inline constexpr std::array<std::string_view, 11> system_keys = {
    "hunt.status.needInfo", "hunt.status.confirmed", "hunt.status.planned", "hunt.status.shipped",
    "hunt.status.wontfix",  "hunt.status.duplicate", "hunt.status.notABug", "hunt.status.spam",
    "hunt.status.closed",   "hunt.status.noAnswer",  "hunt.points.changed",
};

inline constexpr std::size_t message_max_units = 5000;
inline constexpr std::size_t screenshot_max_count = 3;
inline constexpr std::size_t similar_min_units = 12;
inline constexpr std::size_t similar_max_results = 5;
inline constexpr std::size_t nickname_min_units = 3;
inline constexpr std::size_t nickname_max_units = 24;
inline constexpr std::uint64_t fetch_interval_seconds = 14400;

// "hunt.status." and a known status, else "hunt.status.unknown".
std::string hunt_status_key(std::string_view status);
// The seven finished statuses; an unknown status is not closed.
bool status_closed(std::string_view status);
// How a reply works: "field", "reopen" or "comment".
std::string_view reply_mode(std::string_view status);
// "hunt.kind." and a known kind, else "hunt.kind.unknown".
std::string hunt_kind_key(std::string_view kind);
// "hunt.category." and a known category, else "hunt.category.unknown"; none without a category.
std::optional<std::string> hunt_category_key(const std::optional<std::string>& category);
// A me-too goes on open bugs and feature requests only.
bool hunt_me_too_allowed(std::string_view kind, std::string_view status);
// The error name of a service answer: the known code's, else by the status.
std::string_view hunt_error_key(const std::optional<std::string>& code, std::uint64_t status);

// Whether the hunter's state is fetched now: "tick", "launch" or "sectionOpened".
struct FetchQuestion {
  std::string_view event;
  std::uint64_t now_seconds = 0;
  std::optional<std::uint64_t> last_fetch_seconds;
  bool signed_in = false;
  bool report_consent = false;
};
bool fetch_now(const FetchQuestion& question);

// The constants table of the programme.
json::Value hunt_constants();

}  // namespace pelko::hunt
