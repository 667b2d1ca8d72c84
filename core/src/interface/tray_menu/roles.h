#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace pelko::tray_menu {

// The menu before the shell's state edits it.
inline constexpr std::string_view base_roles[] = {
    "brand", "separator",
    "plainDictation", "translatedDictation", "promptDictation", "separator",
    "recordMeeting", "subtitlesToggle", "separator",
    "translateUnderCursor", "pasteLast", "separator",
    "recentTranscriptions", "settings", "separator",
    "quit", "bottomSpacer"};

// The interface-text key of every role that has one.
inline constexpr std::pair<std::string_view, std::string_view> label_keys[] = {
    {"permissionsWarning", "menu.missingPermissions"},
    {"hotkeyWarning", "menu.hotkeysNotWorking"},
    {"firstDictationHint", "menu.firstDictationHint"},
    {"plainDictation", "menu.plainDictation"},
    {"translatedDictation", "menu.translatedDictation"},
    {"promptDictation", "menu.promptDictation"},
    {"recordMeeting", "menu.recordMeeting"},
    {"translateUnderCursor", "menu.translateUnderCursor"},
    {"pasteLast", "menu.pasteLast"},
    {"autoKeyboardToggle", "menu.autoKeyboard"},
    {"autoKeyboardUndo", "menu.autoKeyboardUndo"},
    {"myReports", "menu.myReports"},
    {"newBugReport", "menu.newBugReport"},
    {"suggestFeature", "menu.suggestFeature"},
    {"reportLastDictation", "menu.reportLastDictation"},
    {"recentTranscriptions", "menu.recentTranscriptions"},
    {"settings", "menu.settings"},
    {"demo", "menu.demo"},
    {"signIn", "menu.signIn"},
    {"quit", "menu.quit"},
};

// What the shell offers and warns about right now.
struct MenuState {
  bool has_permissions_warning = false;
  bool has_hotkey_warning = false;
  bool has_report_window = false;
  bool has_feature_request_window = false;
  bool has_keyboard_report = false;
  bool has_auto_keyboard = false;
  bool has_demo = false;
  bool has_first_dictation_hint = false;
  bool signed_out = false;
};

// Whether bug reports are on and, if so, whether the bug-hunt campaign is still running.
enum class Reports { off, campaign_closed, campaign_running };

// The roles the menu shows, in menu order.
std::vector<std::string_view> menu_roles(const MenuState& state, Reports reports);

}  // namespace pelko::tray_menu
