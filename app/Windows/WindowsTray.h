#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <optional>
#include <vector>

#include "Foundation/CoreBridge/BugHunt.h"
#include "Windows/Win32/Win32Types.h"

class MessageWindow;

// One line of the tray menu.
struct TrayItem {
  enum class ItemKind : std::int32_t { Command = 0, Separator = 1, Caption = 2 };
  QString Title;
  QString ActionId;
  std::optional<QString> Shortcut;
  bool IsEnabled = true;
  bool IsChecked = false;
  ItemKind Kind = ItemKind::Command;
  bool operator==(const TrayItem&) const = default;
};

// The program's icon in the notification area: tooltip, idle and running icons, information
// balloons and the menu a click opens. It lives on the thread of the shell's message window, whose
// handler chain brings it the icon's clicks and the taskbar's re-creation, after which an installed
// icon is added again.
class WindowsTray : public QObject {
  Q_OBJECT

 public:
  // The icon's callback message on the message window: WM_USER + 1.
  static constexpr UINT CallbackMessage = 0x0401;
  // An icon file that is missing or unreadable gives the system's default application icon.
  WindowsTray(MessageWindow& window, QString tooltip, const std::optional<QString>& iconPath,
              const std::optional<QString>& runningIconPath);

  // Adds the icon; a refusal is SystemFailureException. `onAction` gets the chosen line's role.
  void Install(std::function<void(const QString&)> onAction);
  void SetRunning(bool running);
  bool Running() const { return running_; }
  // An information balloon (title cut to 63, text to 255); false before Install.
  bool Notify(const QString& title, const QString& text);
  void ShowMenu();
  void Dispose();

  // The menu's lines, replaced as a whole by the shell.
  std::vector<TrayItem> Items;
  // Shows the shell's own menu at the cursor (screen pixels) instead of the native one.
  std::function<void(int x, int y)> MenuPresenter;

  int ReAdds() const { return reAdds_; }
  int ReAddFailures() const { return reAddFailures_; }

 Q_SIGNALS:
  void NotificationClicked();

 private:
  std::optional<LRESULT> Receive(UINT message, LPARAM lParam);
  BOOL SendIcon(DWORD message);
  POINT CursorInFront();

  HWND window_;
  QString tooltip_;
  HICON idleIcon_;
  HICON runningIcon_;
  UINT taskbarCreated_;
  std::function<void(const QString&)> onAction_;
  bool installed_ = false;
  bool running_ = false;
  int reAdds_ = 0;
  int reAddFailures_ = 0;
};

// Turns the core's composition of the tray menu into its lines.
class TrayMenuComposer {
 public:
  // The truth values the core's menu question takes.
  struct Facts {
    bool PermissionsWarning = false;
    bool HotkeyWarning = false;
    bool ReportWindow = false;
    bool FeatureRequestWindow = false;
    bool SmartKeyboard = false;
    bool KeyboardReport = false;
    bool Demo = false;
    bool Reports = false;
  };

  // `describe` is the shell's line for a role; `labelText` its localised text of a label.
  TrayMenuComposer(std::function<TrayItem(const QString& role)> describe,
                   std::function<QString(const CoreBridge::MenuLabel&)> labelText = nullptr);

  // The lines in the core's role order; `filter` drops the roles it answers false for.
  std::vector<TrayItem> Compose(const Facts& facts, const std::function<bool(const QString&)>& filter = nullptr,
                                const std::optional<CoreBridge::HuntMenuState>& hunt = std::nullopt) const;

 private:
  std::function<TrayItem(const QString&)> describe_;
  std::function<QString(const CoreBridge::MenuLabel&)> labelText_;
};
