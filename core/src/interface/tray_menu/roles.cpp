#include "interface/tray_menu/roles.h"

#include <algorithm>
#include <optional>
#include <span>

namespace pelko::tray_menu {
namespace {

constexpr std::string_view report_roles[] = {"reportLastDictation", "reportKeyboard", "suggestFeature"};

// The menu as it is being edited. Every edit finds its role where the earlier edits left it, and
// an edit whose role is not there changes nothing.
class Menu {
 public:
  Menu() : roles_(std::begin(base_roles), std::end(base_roles)) {}

  bool holds(std::string_view role) const { return index_of(role).has_value(); }

  void insert_at(std::size_t index, const std::vector<std::string_view>& roles) {
    roles_.insert(roles_.begin() + static_cast<std::ptrdiff_t>(index), roles.begin(), roles.end());
  }

  void insert_after(std::string_view anchor, const std::vector<std::string_view>& roles) {
    if (const auto index = index_of(anchor)) insert_at(*index + 1, roles);
  }

  void insert_before(std::string_view anchor, const std::vector<std::string_view>& roles) {
    if (const auto index = index_of(anchor)) insert_at(*index, roles);
  }

  // The first role of the menu that is one of `roles`.
  std::optional<std::string_view> first_of(std::span<const std::string_view> roles) const {
    const auto found = std::ranges::find_if(
        roles_, [&](std::string_view role) { return std::ranges::find(roles, role) != roles.end(); });
    if (found == roles_.end()) return std::nullopt;
    return *found;
  }

  std::vector<std::string_view> roles() && { return std::move(roles_); }

 private:
  std::vector<std::string_view> roles_;

  std::optional<std::size_t> index_of(std::string_view role) const {
    const auto found = std::ranges::find(roles_, role);
    if (found == roles_.end()) return std::nullopt;
    return static_cast<std::size_t>(found - roles_.begin());
  }
};

// The report items without the bug-hunt group: each after the one before it that is there, all
// behind one separator.
void add_report_items(Menu& menu, const MenuState& state, std::string_view anchor) {
  if (state.has_report_window) menu.insert_after(anchor, {"reportLastDictation"});
  if (state.has_keyboard_report) {
    menu.insert_after(menu.holds("reportLastDictation") ? "reportLastDictation" : anchor, {"reportKeyboard"});
  }
  if (state.has_feature_request_window) {
    const std::string_view after = menu.holds("reportKeyboard")        ? "reportKeyboard"
                                   : menu.holds("reportLastDictation") ? "reportLastDictation"
                                                                       : anchor;
    menu.insert_after(after, {"suggestFeature"});
  }
  if (const auto first = menu.first_of(report_roles)) menu.insert_before(*first, {"separator"});
}

}  // namespace

std::vector<std::string_view> menu_roles(const MenuState& state, Reports reports) {
  Menu menu;
  if (state.has_demo) menu.insert_after("settings", {"demo"});
  // Warnings go right after the brand and its separator, the permissions first.
  if (state.has_hotkey_warning) menu.insert_at(2, {"hotkeyWarning", "separator"});
  if (state.has_permissions_warning) menu.insert_at(2, {"permissionsWarning", "separator"});
  if (state.has_first_dictation_hint) menu.insert_before("plainDictation", {"firstDictationHint"});
  if (state.has_auto_keyboard) menu.insert_after("pasteLast", {"autoKeyboardToggle", "autoKeyboardUndo"});

  const std::string_view anchor = state.has_auto_keyboard ? "autoKeyboardUndo" : "pasteLast";
  if (reports == Reports::campaign_running) {
    std::vector<std::string_view> group = {"separator",    "huntHeader",     "myReports",
                                           "newBugReport", "suggestFeature", "reportLastDictation"};
    if (state.has_keyboard_report) group.push_back("reportKeyboard");
    menu.insert_after(anchor, group);
  } else {
    add_report_items(menu, state, anchor);
    if (reports == Reports::campaign_closed) {
      if (const auto first = menu.first_of(report_roles)) {
        menu.insert_before(*first, {"myReports", "newBugReport"});
      } else {
        menu.insert_after(anchor, {"separator", "myReports", "newBugReport"});
      }
    }
  }

  if (state.signed_out) menu.insert_before("quit", {"signIn"});
  return std::move(menu).roles();
}

}  // namespace pelko::tray_menu
