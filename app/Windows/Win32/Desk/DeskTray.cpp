/*
 * Implements the message, icon, menu, cursor and tray calls of the desk's user32 and shell32 over
 * the shell state kept in Desktop. The program's calls write that state under the desk lock, and
 * the Driver methods read it or change what the next call will see, such as the armed menu choice.
 * Shell_NotifyIconW first settles the desk's record and then, with the lock released, copies the
 * result to the real notification area. Simulated clicks go the other way: the icon's window and
 * callback number are read from the record and a message is posted.
 */
#include <QtCore/QFile>

#include <algorithm>
#include <mutex>

#include "Windows/Win32/Desk/DeskBackend.h"
#include "Windows/Win32/Desk/DeskSystemTray.h"
#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/Driver.h"
#include "Windows/Win32/Desk/FailedCall.h"
#include "Windows/Win32/Win32Constants.h"

// The notification area, popup menus and the icons they show. The desk records what the program
// asked for; the driver plays the user clicking and Explorer restarting.

namespace desk {

namespace {

constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;
constexpr DWORD ERROR_TIMEOUT = 1460;
constexpr UINT kFirstRegisteredMessage = 0xC000;

std::u16string TrayText(LPCWSTR text) { return text == nullptr ? std::u16string() : std::u16string(text); }

// A fixed-size text field of Windows' structures: up to its first NUL, never past its end.
template <std::size_t N>
std::u16string Field(const WCHAR (&field)[N]) {
  return std::u16string(field, std::find(field, field + N, u'\0'));
}

// A resource identifier (below 0x10000) rather than a name.
bool IsResourceId(LPCWSTR name) { return reinterpret_cast<std::uintptr_t>(name) < 0x10000; }

// The caller holds the desk lock. One source has one handle: asking twice for the same source
// returns the first handle again, and the map leads from the handle back to the source when the
// icon is shown.
HICON IconLocked(Desktop& desk, const std::u16string& source) {
  for (const auto& [icon, from] : desk.shell.icons)
    if (from == source) return icon;
  HICON icon = desk.NewHandle<HICON>();
  desk.shell.icons[icon] = source;
  return icon;
}

}  // namespace

UINT DeskUser32::RegisterWindowMessageW(LPCWSTR name) {
  if (name == nullptr || *name == 0) return FailedCall(ERROR_INVALID_PARAMETER);
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  auto& registered = desk.shell.registeredMessages;
  auto found = registered.find(name);
  if (found != registered.end()) return found->second;
  // Numbers follow the count of names: the first name gets 0xC000, the second 0xC001, and a known
  // name gets its old number above. Taking a name out of the map would let a later one receive a
  // number already in use.
  UINT number = kFirstRegisteredMessage + static_cast<UINT>(registered.size());
  registered.emplace(name, number);
  return number;
}

HICON DeskUser32::LoadIconW(HINSTANCE, LPCWSTR name) {
  if (!IsResourceId(name)) return (FailedCall(ERROR_FILE_NOT_FOUND), nullptr);
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  // The identifier becomes part of the source name, so 101 gives "system:101". Decimal digits are
  // plain ASCII and can be widened character by character.
  std::string id = std::to_string(reinterpret_cast<std::uintptr_t>(name));
  return IconLocked(desk, u"system:" + std::u16string(id.begin(), id.end()));
}

HANDLE DeskUser32::LoadImageW(HINSTANCE, LPCWSTR name, UINT type, int, int, UINT flags) {
  if (type != IMAGE_ICON || (flags & LR_LOADFROMFILE) == 0 || name == nullptr || IsResourceId(name)) {
    return (FailedCall(ERROR_INVALID_PARAMETER), nullptr);
  }
  // The file is opened and checked before the desk lock is taken, so slow disk access does not
  // hold up other desk calls.
  QFile file(QString::fromUtf16(name));
  if (!file.open(QIODevice::ReadOnly)) return (FailedCall(ERROR_FILE_NOT_FOUND), nullptr);
  // An icon file starts with a reserved zero word and the type word 1.
  if (file.read(4) != QByteArray("\0\0\1\0", 4)) return (FailedCall(ERROR_INVALID_PARAMETER), nullptr);
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  return IconLocked(desk, u"file:" + TrayText(name));
}

HMENU DeskUser32::CreatePopupMenu() {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  HMENU menu = desk.NewHandle<HMENU>();
  // The lookup is there for its effect: it inserts an empty list, without which AppendMenuW and
  // TrackPopupMenu would refuse the new handle.
  desk.shell.menus[menu];
  return menu;
}

BOOL DeskUser32::AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  auto found = desk.shell.menus.find(menu);
  if (found == desk.shell.menus.end()) return FailedCall(ERROR_INVALID_MENU_HANDLE);
  // A separator keeps its flags and id, but a text passed with it is left out of the record.
  found->second.push_back({flags, id, (flags & MF_SEPARATOR) != 0 ? std::u16string() : TrayText(text)});
  return 1;
}

BOOL DeskUser32::TrackPopupMenu(HMENU menu, UINT flags, int, int, int, HWND, const RECT*) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  auto found = desk.shell.menus.find(menu);
  if (found == desk.shell.menus.end()) return FailedCall(ERROR_INVALID_MENU_HANDLE);
  // Stores a copy of the lines as they are now, so the record outlives DestroyMenu and is
  // untouched by later additions.
  desk.shell.shownMenus.push_back(found->second);
  UINT_PTR chosen = std::exchange(desk.shell.armedMenuChoice, 0);
  // Only an enabled command can be chosen; dismissing the menu chooses nothing.
  bool choosable = std::any_of(found->second.begin(), found->second.end(), [&](const MenuLine& line) {
    return chosen != 0 && line.id == chosen && (line.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) == 0;
  });
  // Without TPM_RETURNCMD the result only tells success, so 1 is returned whatever was armed.
  if ((flags & TPM_RETURNCMD) == 0) return 1;
  return choosable ? static_cast<BOOL>(chosen) : 0;
}

BOOL DeskUser32::DestroyMenu(HMENU menu) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  // The erase count is 0 for an unknown handle, so destroying the same menu twice fails the second
  // time.
  return desk.shell.menus.erase(menu) == 1 ? 1 : FailedCall(ERROR_INVALID_MENU_HANDLE);
}

BOOL DeskUser32::GetCursorPos(POINT* point) {
  if (point == nullptr) return FailedCall(ERROR_INVALID_PARAMETER);
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  if (desk.shell.cursorFails) return FailedCall(ERROR_ACCESS_DENIED);
  *point = desk.shell.cursor;
  return 1;
}

BOOL DeskShell32::Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data) {
  if (data == nullptr) return FailedCall(ERROR_INVALID_PARAMETER);
  Desktop& desk = Desktop::Current();
  TrayIcon shown;
  std::u16string iconSource;
  {
    std::lock_guard lock(desk.mu);
    if (!desk.shell.trayAvailable) return FailedCall(ERROR_TIMEOUT);
    auto& icons = desk.shell.trayIcons;
    const auto key = std::make_pair(data->hWnd, data->uID);
    auto found = icons.find(key);
    if (message == NIM_DELETE) {
      if (found == icons.end()) return FailedCall(ERROR_INVALID_PARAMETER);
      icons.erase(found);
      system_tray::Remove(data->hWnd, data->uID);
      return 1;
    }
    if (message == NIM_ADD) {
      // An icon can be added only once for a window and id, and only for a window the desk knows.
      if (found != icons.end() || desk.FindWindow(data->hWnd) == nullptr) return FailedCall(ERROR_INVALID_PARAMETER);
      found = icons.emplace(key, TrayIcon{}).first;
    } else if (message != NIM_MODIFY || found == icons.end()) {
      return FailedCall(ERROR_INVALID_PARAMETER);
    }
    TrayIcon& icon = found->second;
    // Just the fields whose flag is set are taken over: a NIM_MODIFY with NIF_TIP alone keeps the
    // icon and callback number set before.
    if ((data->uFlags & NIF_MESSAGE) != 0) icon.callbackMessage = data->uCallbackMessage;
    if ((data->uFlags & NIF_ICON) != 0) icon.icon = data->hIcon;
    if ((data->uFlags & NIF_TIP) != 0) icon.tip = Field(data->szTip);
    if ((data->uFlags & NIF_INFO) != 0) {
      icon.balloons.push_back({Field(data->szInfoTitle), Field(data->szInfo), data->dwInfoFlags});
    }
    // The copy is what the calls after the block use, since the record may change as soon as the
    // lock is released.
    shown = icon;
    // A handle that is not in the map leaves the source empty, and the real tray then shows its
    // standard icon.
    auto source = desk.shell.icons.find(icon.icon);
    if (source != desk.shell.icons.end()) iconSource = source->second;
  }
  system_tray::Show(data->hWnd, data->uID, shown.callbackMessage, shown.tip, iconSource);
  // With NIF_INFO set a balloon was appended above, so back() exists and is the one from this
  // call, not an older one in the list.
  if ((data->uFlags & NIF_INFO) != 0) system_tray::ShowBalloon(data->hWnd, data->uID, shown.balloons.back());
  return 1;
}

std::optional<TrayIcon> Driver::TrayState() {
  std::lock_guard lock(Desk().mu);
  const auto& icons = Desk().shell.trayIcons;
  if (icons.empty()) return std::nullopt;
  // With several icons this is the first in the container's order, the same one that NotifyIcon
  // acts on.
  return icons.begin()->second;
}

std::u16string Driver::IconSource(HICON icon) {
  std::lock_guard lock(Desk().mu);
  auto found = Desk().shell.icons.find(icon);
  return found == Desk().shell.icons.end() ? std::u16string() : found->second;
}

void Driver::SetTrayAvailable(bool available) {
  std::lock_guard lock(Desk().mu);
  Desk().shell.trayAvailable = available;
}

namespace {

// Tells the program's icon what the user did with it, as its callback message.
void NotifyIcon(Desktop& desk, UINT event) {
  HWND window = nullptr;
  UINT id = 0, callback = 0;
  {
    // Window, id and callback number are copied out under the lock, so the post below works even
    // if the icon is removed meanwhile.
    std::lock_guard lock(desk.mu);
    if (desk.shell.trayIcons.empty()) return;
    const auto& [key, icon] = *desk.shell.trayIcons.begin();
    std::tie(window, id) = key;
    callback = icon.callbackMessage;
  }
  Win32Backend::Current().user32().PostMessageW(window, callback, id, event);
}

}  // namespace

void Driver::ClickTray(bool right) {
  NotifyIcon(Desk(), right ? WM_RBUTTONUP : WM_LBUTTONUP);
}

void Driver::ClickBalloon() {
  NotifyIcon(Desk(), NIN_BALLOONUSERCLICK);
}

void Driver::RestartExplorer() {
  std::vector<HWND> windows;
  UINT taskbarCreated = 0;
  {
    std::lock_guard lock(Desk().mu);
    Desk().shell.trayIcons.clear();
    system_tray::RemoveAll();
    auto found = Desk().shell.registeredMessages.find(u"TaskbarCreated");
    // If no program registered the message, nobody can be told, but the icons are gone all the
    // same.
    if (found == Desk().shell.registeredMessages.end()) return;
    taskbarCreated = found->second;
    // Windows announces a new taskbar so that programs add their icons again. The fake
    // applications' windows are left out, and the handles are collected first so that the posting
    // runs without the desk lock.
    for (const auto& [handle, window] : Desk().windows)
      if (!window.fake) windows.push_back(handle);
  }
  for (HWND window : windows) Win32Backend::Current().user32().PostMessageW(window, taskbarCreated, 0, 0);
}

void Driver::ArmMenuChoice(UINT_PTR id) {
  std::lock_guard lock(Desk().mu);
  // Stays armed until the next known menu is shown; arming again replaces it, and 0 stands for
  // dismissing the menu.
  Desk().shell.armedMenuChoice = id;
}

std::vector<std::vector<MenuLine>> Driver::ShownMenus() {
  std::lock_guard lock(Desk().mu);
  return Desk().shell.shownMenus;
}

void Driver::SetCursor(POINT point) {
  std::lock_guard lock(Desk().mu);
  Desk().shell.cursor = point;
}

}  // namespace desk
