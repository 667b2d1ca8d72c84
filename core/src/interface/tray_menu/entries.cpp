#include <optional>

#include "json/entry.h"
#include "translation/languages/language_codes.h"
#include "pelko_core.h"
#include "interface/tray_menu/hunt_group.h"
#include "interface/tray_menu/roles.h"

namespace pelko::tray_menu {
namespace {

using json::Keys;
using json::Value;

Value menu_lists_answer() {
  Value keys = Value::object();
  for (const auto& [role, key] : label_keys) keys[std::string(role)] = key;
  return {{"base", languages::texts_to_json_array(base_roles)}, {"labelKeys", std::move(keys)}};
}

MenuState read_menu_state(const Keys& keys) {
  const auto flag = [&](std::string_view key) { return keys.optional<json::Truth>(key, false); };
  MenuState state;
  state.has_permissions_warning = flag("hasPermissionsWarning");
  state.has_hotkey_warning = flag("hasHotkeyWarning");
  state.has_report_window = flag("hasReportWindow");
  state.has_feature_request_window = flag("hasFeatureRequestWindow");
  state.has_keyboard_report = flag("hasKeyboardReport");
  state.has_auto_keyboard = flag("hasAutoKeyboard");
  state.has_demo = flag("hasDemo");
  state.has_first_dictation_hint = flag("hasFirstDictationHint");
  state.signed_out = flag("signedOut");
  return state;
}

// The bug-hunt record is read only while bug reports are on; an absent or null one reads as all
// defaults.
std::optional<HuntRecord> read_hunt(const Keys& keys) {
  if (!keys.optional<json::Truth>("hasReports", false)) return std::nullopt;
  const Value* hunt = keys.find("hunt");
  if (hunt == nullptr || hunt->is_null()) return HuntRecord{};
  return read_hunt_record(Keys(*hunt));
}

Value menu_roles_answer(const Keys& keys) {
  const MenuState state = read_menu_state(keys);
  const auto hunt = read_hunt(keys);
  const Reports reports = !hunt                    ? Reports::off
                          : hunt->group_in_force() ? Reports::campaign_running
                                                   : Reports::campaign_closed;
  Value answer = {{"roles", languages::texts_to_json_array(menu_roles(state, reports))}};
  if (hunt) {
    answer["hunt"] = {{"group", hunt->group_in_force()}, {"labels", hunt_labels(*hunt)}, {"promo", hunt->promo}};
  }
  return answer;
}

}  // namespace
}  // namespace pelko::tray_menu

extern "C" {

char* pelko_menu_lists(const char*) {
  return pelko::json::answer_constant(pelko::tray_menu::menu_lists_answer);
}

char* pelko_menu_roles(const char* request) {
  return pelko::json::answer_keys(request, pelko::tray_menu::menu_roles_answer);
}

}
