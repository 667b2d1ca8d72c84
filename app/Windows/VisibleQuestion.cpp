/*
 * Brings a question window forward in two stages: at once, and again when the event loop gets
 * there. Show places and raises the window by its declared size, then a one-shot visibleChanged
 * handler repeats both once the window is visible. The topmost flag lifts the window over others,
 * and a low-priority posted call clears it later unless it was set beforehand. BringForward shares
 * that second stage but leaves the position alone.
 */
#include "Windows/VisibleQuestion.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>

#include <cmath>
#include <functional>

#include "Windows/DisplayFacts.h"

namespace VisibleQuestion {

namespace {

constexpr double kFallbackWidth = 480;
constexpr double kFallbackHeight = 220;
// Below the default priority, so that the window's own activation is handled first.
constexpr int kTopmostResetPriority = -2;

// Runs a call once the event loop reaches it at the given priority; dropped with its window.
class PostedCall : public QObject {
 public:
  // As a child of the window it is deleted with it, and Qt then discards its pending event, so a
  // call holding the window by reference cannot run after the window is gone.
  PostedCall(QObject& owner, std::function<void()> call) : QObject(&owner), call_(std::move(call)) {}
  bool event(QEvent* event) override {
    // The deferred delete requested below also arrives as an event and must reach QObject::event
    // to take effect.
    if (event->type() != QEvent::User) return QObject::event(event);
    call_();
    deleteLater();
    return true;
  }

 private:
  std::function<void()> call_;
};

void Post(QWindow& window, int priority, std::function<void()> call) {
  QCoreApplication::postEvent(new PostedCall(window, std::move(call)), new QEvent(QEvent::User), priority);
}

bool IsTopmost(const QWindow& window) { return window.flags().testFlag(Qt::WindowStaysOnTopHint); }

void Foreground(QWindow& window) {
  window.raise();
  window.requestActivate();
}

// Put on top now; unless it was on top already, off the top again once the front is reached.
void OnTopForAMoment(QWindow& window, bool wasTopmost) {
  window.setFlag(Qt::WindowStaysOnTopHint, true);
  Foreground(window);
  if (wasTopmost) return;
  Post(window, kTopmostResetPriority, [&window] { window.setFlag(Qt::WindowStaysOnTopHint, false); });
}

}  // namespace

QScreen* ScreenUnderPointer() {
  const CoreBridge::Point cursor = DisplayPreferences::CursorNow();
  QScreen* screen = QGuiApplication::screenAt(QPoint(static_cast<int>(cursor.X), static_cast<int>(cursor.Y)));
  return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

void Place(QWindow& window, QSizeF size) {
  const QScreen* screen = ScreenUnderPointer();
  if (screen == nullptr) return;
  const double width = std::ceil(std::isfinite(size.width()) && size.width() > 0 ? size.width() : kFallbackWidth);
  const double height = std::ceil(std::isfinite(size.height()) && size.height() > 0 ? size.height() : kFallbackHeight);
  const QRect area = screen->availableGeometry();
  // The area's own origin is added because screens share one coordinate space: left 1920, area
  // width 1920 and window width 480 give 1920 + 960 - 240 = 2640.
  window.setPosition(static_cast<int>(std::round(area.left() + area.width() / 2.0 - width / 2)),
                     static_cast<int>(std::round(area.top() + area.height() / 2.0 - height / 2)));
}

void Show(QWindow& window) {
  // Read before the flag is set below; read later, it would be true for each window and the flag
  // would stay on.
  const bool wasTopmost = IsTopmost(window);
  Place(window, window.size());
  QObject::connect(&window, &QWindow::visibleChanged, &window, [&window, wasTopmost](bool visible) {
    if (!visible) return;
    Place(window, window.size());
    OnTopForAMoment(window, wasTopmost);
  }, Qt::SingleShotConnection);
  window.setFlag(Qt::WindowStaysOnTopHint, true);
  window.show();
  Foreground(window);
}

void BringForward(QWindow& window) {
  if (window.windowStates().testFlag(Qt::WindowMinimized)) window.showNormal();
  OnTopForAMoment(window, IsTopmost(window));
}

}  // namespace VisibleQuestion
