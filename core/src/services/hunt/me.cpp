/*
 * Turns the service's loosely typed profile into the values a view shows. Fields are read through
 * field(), so one that is missing or of another kind does not refuse the profile: it gets a
 * default, or null for the number and nickname. The progress ratio and message keys are then
 * derived from those values.
 */
#include "services/hunt/me.h"

#include <algorithm>
#include <string>

#include "json/optional.h"
#include "services/hunt/fields.h"

namespace pelko::hunt {

json::Value hunt_menu_item_json(std::string_view key, json::Value args) { return {{"args", std::move(args)}, {"key", key}}; }

json::Value hunt_me(const json::Keys& profile) {
  const auto hunter_number = field<json::Unsigned>(profile, "hunterNumber");
  const auto nickname = field<json::Text>(profile, "nickname");
  const bool show_on_board = field<json::Truth>(profile, "showOnBoard").value_or(true);
  const std::int64_t points = field<json::Signed>(profile, "points").value_or(0);
  const auto threshold_read = field<json::Signed>(profile, "threshold");
  // A missing, zero or negative threshold becomes 100, which also keeps the division below from
  // dividing by zero.
  const std::int64_t threshold = threshold_read && *threshold_read > 0 ? *threshold_read : 100;
  const double multiplier = field<json::Number>(profile, "multiplier").value_or(1.0);
  // Absence counts as verified, so the unverified message appears only when the service says
  // false.
  const bool email_verified = field<json::Truth>(profile, "emailVerified").value_or(true);
  const std::uint64_t unread = field<json::Unsigned>(profile, "unread").value_or(0);
  const bool halved = multiplier < 1;
  // The clamp affects the ratio alone: 150 points of 100 give 1.0 and -20 points give 0.0, while
  // "points" keeps the number as read.
  const double ratio = std::clamp(static_cast<double>(points) / static_cast<double>(threshold), 0.0, 1.0);
  return {{"emailKey", email_verified ? json::Value(nullptr) : json::Value("hunt.email.unverified")},
          {"emailVerified", email_verified},
          {"halved", halved},
          {"hunterNumber", json::or_null(hunter_number)},
          {"menuState", {{"points", points}, {"signedIn", true}, {"threshold", threshold}, {"unread", unread}}},
          {"multiplier", multiplier},
          {"multiplierKey", halved ? json::Value("hunt.multiplier.halved") : json::Value(nullptr)},
          {"nickname", json::or_null(nickname)},
          {"points", points},
          {"progress", hunt_menu_item_json("hunt.progress", {{"points", points}, {"threshold", threshold}})},
          {"ratio", ratio},
          {"showOnBoard", show_on_board},
          {"threshold", threshold},
          {"unread", unread}};
}

}  // namespace pelko::hunt
