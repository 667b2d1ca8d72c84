#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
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

// A sound as PlaySound was asked to play it.
struct PlayedSound {
  std::u16string path;
  DWORD flags = 0;
  std::int64_t tick = 0;
  bool operator==(const PlayedSound&) const = default;
};

// A text given to a voice: the XML as given, and each piece with the language its voice element
// asked for (empty outside any element).
struct SpokenText {
  std::u16string xml;
  DWORD flags = 0;
  std::vector<std::pair<std::u16string, std::u16string>> pieces;  // (language id, text)
};

// A file opened by the classic multimedia commands, playing on the desk clock.
struct MciDevice {
  std::u16string path;
  std::int64_t lengthMs = 0;
  std::int64_t positionMs = 0;  // when not playing; else where the play started
  std::int64_t playedFrom = 0;  // desk ms of the play
  bool playing = false;
  bool paused = false;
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

  // The windows registered for session notifications.
  std::set<HWND> sessionListeners;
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

  // Sounds and speech: every sound PlaySound played, every text a voice was given and when the
  // voice's current text ends (desk ms; it is read aloud through the system's engine too when
  // there is one). No voices makes creating one fail.
  std::vector<PlayedSound> playedSounds;
  bool playSoundRefuses = false;
  std::vector<SpokenText> spokenTexts;
  std::int64_t speechEnds = 0;
  bool voicesInstalled = true;
  // Playback: whether the media engine is installed, the classic multimedia devices by alias, and the short forms GetShortPathNameW handed out.
  bool mediaEngineInstalled = true;
  std::map<std::u16string, MciDevice> mciDevices;
  std::map<std::u16string, std::u16string> shortPaths;
  // Display facts: client-area animations (off = reduced motion), and whether the size formatter
  // and the cursor answer.
  bool clientAreaAnimation = true;
  bool byteFormatterMissing = false;
  bool cursorFails = false;
  // Overlay windows: their DPI (96 when not set), the windows whose WS_EX_NOACTIVATE Windows drops
  // at their next show, and those that cannot keep it at all.
  std::map<HWND, UINT> windowDpi;
  std::set<HWND> noActivateDroppedOnShow;
  std::set<HWND> noActivateRefused;
  // The connection's cost as the network list manager reports it; none makes the call fail.
  std::optional<DWORD> connectionCost = 0x1;  // unrestricted
  // The Windows build the desk plays (a current Windows 11 by default).
  DWORD windowsBuild = 22631;
};

}  // namespace desk
