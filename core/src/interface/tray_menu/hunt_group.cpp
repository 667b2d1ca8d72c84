#include "interface/tray_menu/hunt_group.h"

namespace pelko::tray_menu {
namespace {

using json::Value;

constexpr std::string_view known_promos[] = {"open", "closed"};

Value label(std::string_view key, Value args = Value::object()) { return {{"key", key}, {"args", std::move(args)}}; }

}  // namespace

HuntRecord read_hunt_record(const json::Keys& keys) {
  HuntRecord hunt;
  hunt.promo = keys.optional("promo", hunt.promo, json::Choice{known_promos});
  hunt.points = keys.optional<json::Signed>("points", hunt.points);
  // A programme aiming at no points has no threshold to show.
  if (const auto threshold = keys.optional<json::Signed>("threshold"); threshold && *threshold > 0) {
    hunt.threshold = *threshold;
  }
  hunt.unread = keys.optional<json::Unsigned>("unread", hunt.unread);
  hunt.signed_in = keys.optional<json::Truth>("signedIn", hunt.signed_in);
  return hunt;
}

Value hunt_labels(const HuntRecord& hunt) {
  Value labels = {
      {"myReports", hunt.unread > 0 ? label("menu.myReports.unread", {{"unread", hunt.unread}}) : label("menu.myReports")},
      {"newBugReport", label("menu.newBugReport")}};
  if (hunt.group_in_force()) {
    labels["huntHeader"] = hunt.signed_in
                               ? label("menu.hunt.header.points", {{"points", hunt.points}, {"threshold", hunt.threshold}})
                               : label("menu.hunt.header");
    labels["suggestFeature"] = label("menu.hunt.suggestFeature");
    labels["reportLastDictation"] = label("menu.hunt.reportLastDictation");
    labels["reportKeyboard"] = label("menu.hunt.reportKeyboard");
  }
  return labels;
}

}  // namespace pelko::tray_menu
