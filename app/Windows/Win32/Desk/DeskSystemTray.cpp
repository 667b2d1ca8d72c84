/*
 * Mirrors the desk's tray icons as Qt tray icons and turns the user's clicks back into posted
 * window messages. An icon is found by its window and id in one map that belongs to the
 * application's thread, so the functions that change it hand their work to that thread. Show must
 * come before ShowBalloon for the same icon, since a balloon without a visible icon is dropped;
 * calls made from one thread keep their order when queued.
 */
#include "Windows/Win32/Desk/DeskSystemTray.h"

#include <QtCore/QMetaObject>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QSystemTrayIcon>

#include <atomic>
#include <map>
#include <utility>

#include "Windows/Win32/Win32Backend.h"
#include "Windows/Win32/Win32Constants.h"

namespace desk::system_tray {

namespace {

constexpr DWORD NIIF_ICON_MASK = 0x3;

// Atomic because Shown reads it on whichever thread the caller runs.
std::atomic<bool> forced{false};

struct ShownIcon {
  QSystemTrayIcon* icon = nullptr;
  UINT callbackMessage = 0;
};

// Only touched on the application's thread.
std::map<std::pair<HWND, UINT>, ShownIcon>& Icons() {
  static std::map<std::pair<HWND, UINT>, ShownIcon> icons;
  return icons;
}

// Null when there is no application and also when it is one without widgets, as the cast then
// fails.
QApplication* Application() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

// Runs on the application's thread: at once when called there, else queued to it.
template <typename Work>
void OnApplication(Work work) {
  // Without an application the work is dropped. As it may be queued, it must carry copies and not
  // references to the caller's variables.
  if (QApplication* application = Application()) QMetaObject::invokeMethod(application, std::move(work));
}

void Post(HWND window, UINT id, UINT event) {
  auto found = Icons().find({window, id});
  if (found == Icons().end()) return;
  // The callback number is looked up when the event happens, so a later Show can change it without
  // new connections. The id travels as the first parameter and the event as the second.
  Win32Backend::Current().user32().PostMessageW(window, found->second.callbackMessage, id, event);
}

QIcon IconFrom(const std::u16string& source) {
  const QString text = QString::fromStdU16String(source);
  if (text.startsWith(QLatin1String("file:"))) {
    QIcon icon(text.mid(5));
    if (!icon.isNull()) return icon;
  }
  return QApplication::style()->standardIcon(QStyle::SP_DesktopIcon);
}

QSystemTrayIcon::MessageIcon BalloonIcon(DWORD infoFlags) {
  // Only the low two bits choose the icon: 0x12 leaves 2, a warning.
  switch (infoFlags & NIIF_ICON_MASK) {
    case 1: return QSystemTrayIcon::Information;
    case 2: return QSystemTrayIcon::Warning;
    case 3: return QSystemTrayIcon::Critical;
    default: return QSystemTrayIcon::NoIcon;
  }
}

}  // namespace

bool Shown() {
  return Application() != nullptr && (forced || QSystemTrayIcon::isSystemTrayAvailable());
}

void ForceFor(bool force) { forced = force; }

void Show(HWND window, UINT id, UINT callbackMessage, const std::u16string& tip, const std::u16string& iconSource) {
  if (!Shown()) return;
  OnApplication([=] {
    ShownIcon& shown = Icons()[{window, id}];
    // The signals are connected once, when the icon is made; connecting on later calls would post
    // each click several times.
    if (shown.icon == nullptr) {
      shown.icon = new QSystemTrayIcon(Application());
      QObject::connect(shown.icon, &QSystemTrayIcon::activated, [window, id](QSystemTrayIcon::ActivationReason why) {
        if (why == QSystemTrayIcon::Trigger) Post(window, id, WM_LBUTTONUP);
        if (why == QSystemTrayIcon::Context) Post(window, id, WM_RBUTTONUP);
      });
      QObject::connect(shown.icon, &QSystemTrayIcon::messageClicked,
                       [window, id] { Post(window, id, NIN_BALLOONUSERCLICK); });
    }
    shown.callbackMessage = callbackMessage;
    shown.icon->setToolTip(QString::fromStdU16String(tip));
    shown.icon->setIcon(IconFrom(iconSource));
    // Without a notification area a forced icon is made but stays hidden, so ShowBalloon passes
    // over it.
    if (QSystemTrayIcon::isSystemTrayAvailable()) shown.icon->show();
  });
}

void ShowBalloon(HWND window, UINT id, const Balloon& balloon) {
  OnApplication([=] {
    auto found = Icons().find({window, id});
    if (found == Icons().end() || !found->second.icon->isVisible()) return;
    found->second.icon->showMessage(QString::fromStdU16String(balloon.title), QString::fromStdU16String(balloon.text),
                                    BalloonIcon(balloon.infoFlags));
  });
}

void Remove(HWND window, UINT id) {
  OnApplication([=] {
    auto found = Icons().find({window, id});
    if (found == Icons().end()) return;
    delete found->second.icon;
    Icons().erase(found);
  });
}

void RemoveAll() {
  OnApplication([] {
    for (auto& [key, shown] : Icons()) delete shown.icon;
    Icons().clear();
  });
}

QSystemTrayIcon* IconOf(HWND window, UINT id) {
  // Reads the map directly and not through OnApplication, so the caller must be on the
  // application's thread.
  auto found = Icons().find({window, id});
  return found == Icons().end() ? nullptr : found->second.icon;
}

}  // namespace desk::system_tray
