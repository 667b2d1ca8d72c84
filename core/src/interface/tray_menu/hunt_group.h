#pragma once

#include <cstdint>
#include <string>

#include "json/keys.h"
#include "json/value.h"

namespace pelko::tray_menu {

// The bug-hunt state the menu shows; "promo" is "open", "closed" or "unknown".
struct HuntRecord {
  std::string promo = "unknown";
  std::int64_t points = 0;
  std::int64_t threshold = 100;
  std::uint64_t unread = 0;
  bool signed_in = false;

  // The bug-hunt group shows while the campaign is not known to be closed.
  bool group_in_force() const { return promo != "closed"; }
};

HuntRecord read_hunt_record(const json::Keys& keys);

// The bug-hunt labels by role: {"key", "args"} each.
json::Value hunt_labels(const HuntRecord& hunt);

}  // namespace pelko::tray_menu
