/*
 * Puts one icon in the notification area, switches it between an idle and a running picture, shows
 * balloons, and turns clicks into either the shell's own menu or a native popup. Clicks and the
 * taskbar's re-creation arrive through a handler added to the message window, which hands them to
 * Receive. A flag set by a successful Install decides whether later changes reach Windows. The
 * composer below is separate: it builds menu lines from the core's roles, and ShowMenu reads such
 * lines from Items at the moment of the click.
 */
#include "Windows/WindowsTray.h"

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>

#include <algorithm>
#include <stdexcept>

#include "Foundation/SystemFailureException.h"
#include "Windows/MessageWindow.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

// One less than the 64 and 256 characters of szInfoTitle and szInfo, which leaves room for the
// terminator.
constexpr int kTitleLimit = 63;
constexpr int kTextLimit = 255;
// TPM_RETURNCMD makes TrackPopupMenu answer the chosen id itself, so no WM_COMMAND has to be
// handled.
constexpr UINT kMenuFlags = TPM_RETURNCMD | TPM_RIGHTBUTTON;
constexpr UINT WM_NULL = 0;

// The pointer belongs to the string: it is valid only while that QString lives unchanged.
LPCWSTR Wide(const QString& text) {
  return reinterpret_cast<LPCWSTR>(text.utf16());
}

HICON IconFor(const std::optional<QString>& path) {
  if (path && !path->isEmpty() && QFileInfo::exists(*path)) {
    HANDLE icon = NativeMethods::LoadImageW(nullptr, Wide(*path), IMAGE_ICON, 0, 0, LR_LOADFROMFILE);
    if (icon != nullptr) return static_cast<HICON>(icon);
  }
  return NativeMethods::LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(IDI_APPLICATION)));
}

// Copies a text into a fixed Windows field, cut to `limit` characters and terminated.
template <std::size_t N>
void Put(WCHAR (&field)[N], const QString& text, qsizetype limit) {
  // A 300-character text with limit 255 in a 256-unit field copies 255 units and puts the
  // terminator at index 255.
  qsizetype length = std::min<qsizetype>({text.size(), limit, static_cast<qsizetype>(N - 1)});
  std::copy_n(text.utf16(), length, field);
  field[length] = 0;
}

// Destroys a popup menu however the menu step ends.
struct MenuHandle {
  HMENU menu;
  ~MenuHandle() {
    if (menu != nullptr) NativeMethods::DestroyMenu(menu);
  }
};

}  // namespace

// runningIcon_ may copy idleIcon_, so idleIcon_ must stay declared before it in the class.
WindowsTray::WindowsTray(MessageWindow& window, QString tooltip, const std::optional<QString>& iconPath,
                         const std::optional<QString>& runningIconPath)
    : window_(window.Handle()),
      tooltip_(std::move(tooltip)),
      idleIcon_(IconFor(iconPath)),
      runningIcon_(runningIconPath ? IconFor(runningIconPath) : idleIcon_),
      taskbarCreated_(NativeMethods::RegisterWindowMessageW(u"TaskbarCreated")) {
  // The handler stays in the window's chain after the tray is gone; the guarded pointer then reads
  // null and the message passes on.
  QPointer<WindowsTray> self(this);
  window.Handlers.push_back([self](UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (self.isNull()) return std::nullopt;
    return self->Receive(message, lParam);
  });
}

BOOL WindowsTray::SendIcon(DWORD message) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = window_;
  // The window and this id together name the icon, so adding, changing and deleting must use the
  // same pair.
  data.uID = 1;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = CallbackMessage;
  data.hIcon = running_ ? runningIcon_ : idleIcon_;
  Put(data.szTip, tooltip_, std::size(data.szTip) - 1);
  return NativeMethods::Shell_NotifyIconW(message, &data);
}

void WindowsTray::Install(std::function<void(const QString&)> onAction) {
  if (!onAction) throw std::invalid_argument("onAction");
  onAction_ = std::move(onAction);
  if (SendIcon(NIM_ADD) == 0) {
    throw SystemFailureException::RefusedByWindows(QStringLiteral("Shell_NotifyIcon не добавил значок"),
                                                   static_cast<std::int32_t>(NativeMethods::GetLastError()));
  }
  // Set only after the add succeeded; until then SetRunning, Notify and Dispose send nothing to
  // the shell.
  installed_ = true;
}

void WindowsTray::SetRunning(bool running) {
  if (running == running_) return;
  // Remembered even before Install, so the first add already shows the right picture.
  running_ = running;
  if (installed_) SendIcon(NIM_MODIFY);
}

bool WindowsTray::Notify(const QString& title, const QString& text) {
  if (!installed_) return false;
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = window_;
  data.uID = 1;
  // With NIF_INFO alone, the change leaves the icon, tooltip and callback message as they are.
  data.uFlags = NIF_INFO;
  Put(data.szInfo, text, kTextLimit);
  Put(data.szInfoTitle, title, kTitleLimit);
  data.dwInfoFlags = NIIF_INFO;
  return NativeMethods::Shell_NotifyIconW(NIM_MODIFY, &data) != 0;
}

void WindowsTray::Dispose() {
  if (!installed_) return;
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = window_;
  data.uID = 1;
  NativeMethods::Shell_NotifyIconW(NIM_DELETE, &data);
  installed_ = false;
}

std::optional<LRESULT> WindowsTray::Receive(UINT message, LPARAM lParam) {
  // A registration that failed gave 0, which is also WM_NULL, the message ShowMenu posts; the
  // first test keeps the two apart.
  if (taskbarCreated_ != 0 && message == taskbarCreated_) {
    if (installed_) ++(SendIcon(NIM_ADD) != 0 ? reAdds_ : reAddFailures_);
    return 0;
  }
  if (message != CallbackMessage) return std::nullopt;
  switch (static_cast<UINT>(lParam & 0xFFFF)) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      ShowMenu();
      return 0;
    case NIN_BALLOONUSERCLICK:
      Q_EMIT NotificationClicked();
      return 0;
    default:
      return std::nullopt;
  }
}

POINT WindowsTray::CursorInFront() {
  POINT cursor{};
  NativeMethods::GetCursorPos(&cursor);
  // The menu closes properly only when the program's window is in front.
  NativeMethods::SetForegroundWindow(window_);
  return cursor;
}

void WindowsTray::ShowMenu() {
  if (MenuPresenter) {
    POINT cursor = CursorInFront();
    MenuPresenter(cursor.x, cursor.y);
    return;
  }
  MenuHandle menu{NativeMethods::CreatePopupMenu()};
  if (menu.menu == nullptr) return;
  QStringList actions;
  for (const TrayItem& item : Items) {
    QString text = item.Title;
    // A tab in a menu text puts what follows into the right-hand shortcut column.
    if (item.Shortcut && !item.Shortcut->isEmpty()) text += QLatin1Char('\t') + *item.Shortcut;
    switch (item.Kind) {
      case TrayItem::ItemKind::Separator:
        NativeMethods::AppendMenuW(menu.menu, MF_SEPARATOR, 0, nullptr);
        break;
      case TrayItem::ItemKind::Caption:
        NativeMethods::AppendMenuW(menu.menu, MF_GRAYED, 0, Wide(text));
        break;
      case TrayItem::ItemKind::Command: {
        actions.append(item.ActionId);
        UINT flags = (item.IsEnabled ? MF_STRING : MF_GRAYED | MF_DISABLED) | (item.IsChecked ? MF_CHECKED : 0);
        // Ids start at 1 because TrackPopupMenu answers 0 when nothing was chosen. The third
        // command gets id 3 and is found again as actions[2]; separators and captions take no id.
        NativeMethods::AppendMenuW(menu.menu, flags, static_cast<UINT_PTR>(actions.size()), Wide(text));
        break;
      }
    }
  }
  POINT cursor = CursorInFront();
  int chosen = NativeMethods::TrackPopupMenu(menu.menu, kMenuFlags, cursor.x, cursor.y, 0, window_, nullptr);
  // A posted message after the menu lets a notification-area menu close properly the next time it
  // opens.
  NativeMethods::PostMessageW(window_, WM_NULL, 0, 0);
  // Messages are still handled while the menu is open, so the choice is looked up in the local
  // list, not in Items, which may have been replaced.
  if (chosen > 0 && chosen - 1 < actions.size() && onAction_) onAction_(actions[chosen - 1]);
}

TrayMenuComposer::TrayMenuComposer(std::function<TrayItem(const QString& role)> describe,
                                   std::function<QString(const CoreBridge::MenuLabel&)> labelText)
    : describe_(std::move(describe)), labelText_(std::move(labelText)) {}

std::vector<TrayItem> TrayMenuComposer::Compose(const Facts& facts, const std::function<bool(const QString&)>& filter,
                                                const std::optional<CoreBridge::HuntMenuState>& hunt) const {
  // The facts go by position and are all bool: a swapped pair would still compile.
  CoreBridge::MenuComposition composition = CoreBridge::ComposeMenu(
      facts.PermissionsWarning, facts.HotkeyWarning, facts.ReportWindow, facts.FeatureRequestWindow,
      facts.SmartKeyboard, facts.KeyboardReport, facts.Demo, facts.Reports, hunt);
  std::vector<TrayItem> items;
  for (const QString& role : composition.Roles) {
    // Filtering comes first, so a dropped role is never described.
    if (filter && !filter(role)) continue;
    TrayItem item = describe_(role);
    auto label = composition.Labels.find(role);
    // A label from the core replaces the described title; a role without one keeps its own.
    if (labelText_ && label != composition.Labels.end()) item.Title = labelText_(label->second);
    if (role == QLatin1String("huntHeader")) item.IsEnabled = false;
    items.push_back(std::move(item));
  }
  return items;
}
