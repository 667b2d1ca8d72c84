#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Windows/Win32/Win32Types.h"

namespace desk {

// $XDG_DATA_HOME/pelkovox-desk, or ~/.local/share/pelkovox-desk.
std::filesystem::path DefaultProfile();

struct Balloon {
  std::u16string title, text;
  DWORD infoFlags = 0;
  bool operator==(const Balloon&) const = default;
};

// One icon in the notification area.
struct TrayIcon {
  HICON icon = nullptr;
  std::u16string tip;
  UINT callbackMessage = 0;
  std::vector<Balloon> balloons;
};

// One line of a popup menu, as appended.
struct MenuLine {
  UINT flags = 0;
  UINT_PTR id = 0;
  std::u16string text;
  bool operator==(const MenuLine&) const = default;
};

// The desk's shell-side services, under the desk's lock.
struct ShellState {
  // The desk user's own folder (0700), holding the key of protected data; tests use a temporary one.
  std::filesystem::path profile = DefaultProfile();

  // Spell checking: Hunspell dictionaries named like "en_US.aff"/"en_US.dic" in this folder.
  std::filesystem::path dictionaryFolder = "/usr/share/hunspell";
  // Every Check call fails, as a broken system checker does.
  bool spellChecksFail = false;
  int supportedLanguageReads = 0;
  int spellCheckersCreated = 0;

  // Messages registered by name ("TaskbarCreated"), numbered from 0xC000 as Windows does.
  std::map<std::u16string, UINT> registeredMessages;
  // Where each icon handle came from: "file:<path>" or "system:<id>".
  std::map<HICON, std::u16string> icons;
  // The notification area: false while there is no taskbar to hold icons.
  bool trayAvailable = true;
  std::map<std::pair<HWND, UINT>, TrayIcon> trayIcons;
  std::map<HMENU, std::vector<MenuLine>> menus;
  // Every menu TrackPopupMenu showed, and the command the user will choose in the next (0: none).
  std::vector<std::vector<MenuLine>> shownMenus;
  UINT_PTR armedMenuChoice = 0;
  POINT cursor{960, 540};

  // Machine facts. No list means the user's languages are the system locale's.
  std::optional<std::vector<std::u16string>> uiLanguages;
  bool uiLanguagesFail = false;
  BYTE acLineStatus = 1;
  bool powerStatusFails = false;
  // Addresses and files started through the shell.
  std::vector<std::u16string> openedUris;
  bool shellExecuteFails = false;
  int restartRegistrations = 0;
};

}  // namespace desk
