#include "Windows/OverlayPresenter.h"

#include <QtGui/QColor>
#include <QtQuick/QQuickWindow>

#include "Foundation/SystemFailureException.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

constexpr int kX = 520;
constexpr int kY = 160;
constexpr LONG_PTR kFloatingStyles = WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;

bool KeepsNoActivate(HWND handle) {
  return (NativeMethods::GetWindowLongPtrW(handle, GWL_EXSTYLE) & WS_EX_NOACTIVATE) != 0;
}

void AddFloatingStyles(HWND handle) {
  NativeMethods::SetWindowLongPtrW(handle, GWL_EXSTYLE,
                                   NativeMethods::GetWindowLongPtrW(handle, GWL_EXSTYLE) | kFloatingStyles);
}

}  // namespace

OverlayPresenter::OverlayPresenter(WindowFactory factory)
    : factory_(factory ? std::move(factory)
                       : WindowFactory([](const QString& surface) { return OverlayWindow::Own(DefaultWindow(surface)); })) {}

OverlayPresenter::~OverlayPresenter() { Dispose(); }

std::unique_ptr<QWindow> OverlayPresenter::DefaultWindow(const QString& surface) {
  auto window = std::make_unique<QQuickWindow>();
  window->setTitle(QStringLiteral("Pelkovox ") + surface);
  window->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  window->resize(300, 96);
  window->setMinimumSize(window->size());
  window->setMaximumSize(window->size());
  window->setColor(QColor(0x20, 0x1C, 0xFF, 0x26));
  window->setPosition(kX, kY);
  return window;
}

void OverlayPresenter::Show(const OverlaySurface& surface, const OverlayPresentation& presentation) {
  const QString& how = presentation.Name();
  if (how == QStringLiteral("floating")) {
    ShowFloating(WindowFor(surface.Name()));
  } else if (how == QStringLiteral("ownWindow")) {
    QWindow& window = WindowFor(surface.Name());
    if (window.handle() == nullptr) window.show();
    else NativeMethods::ShowWindow(NativeMethods::WindowHandleOf(window), SW_SHOWNORMAL);
  } else if (how == QStringLiteral("trayOnly")) {
    throw SystemFailureException::NotAvailable(QStringLiteral("поверхность «") + surface.Name() +
                                               QStringLiteral("» при способе trayOnly окном не показывается"));
  } else {
    throw SystemFailureException::NotAvailable(QStringLiteral("неизвестный способ показа «") + how +
                                               QStringLiteral("»"));
  }
}

void OverlayPresenter::ShowFloating(QWindow& window) {
  HWND handle = nullptr;
  if (prepared_.insert(&window).second) {
    window.show();
    ++windowsPrepared_;
    handle = NativeMethods::WindowHandleOf(window);
    if (handle == nullptr) {
      throw SystemFailureException::Refused(QStringLiteral("окно показано, но дескриптора у него нет"));
    }
    AddFloatingStyles(handle);
    window.setFlag(Qt::WindowStaysOnTopHint, true);
  } else {
    handle = NativeMethods::WindowHandleOf(window);
  }
  NativeMethods::ShowWindow(handle, SW_SHOWNOACTIVATE);
  NativeMethods::SetWindowPos(handle, HWND_TOPMOST, kX, kY, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  // Windows may drop the style after a show; a floating window that took the focus would steal
  // the user's typing.
  if (!KeepsNoActivate(handle)) {
    ++noActivateRestored_;
    AddFloatingStyles(handle);
    if (!KeepsNoActivate(handle)) {
      throw SystemFailureException::Refused(
          QStringLiteral("окну не удалось вернуть WS_EX_NOACTIVATE — плашка будет забирать фокус"));
    }
  }
}

void OverlayPresenter::Hide(const OverlaySurface& surface) {
  QWindow* window = WindowOf(surface.Name());
  if (window == nullptr || window->handle() == nullptr) return;
  NativeMethods::ShowWindow(NativeMethods::WindowHandleOf(*window), SW_HIDE);
}

bool OverlayPresenter::IsShown(const OverlaySurface& surface) {
  QWindow* window = WindowOf(surface.Name());
  if (window == nullptr) return false;
  const HWND handle = NativeMethods::WindowHandleOf(*window);
  return handle != nullptr && NativeMethods::IsWindowVisible(handle);
}

std::optional<OverlayPresenter::Bounds> OverlayPresenter::ActualBounds(const OverlaySurface& surface) {
  QWindow* window = WindowOf(surface.Name());
  if (window == nullptr) return std::nullopt;
  const HWND handle = NativeMethods::WindowHandleOf(*window);
  RECT rect{};
  if (handle == nullptr || !NativeMethods::GetWindowRect(handle, &rect)) return std::nullopt;
  const UINT dpi = NativeMethods::GetDpiForWindow(handle);
  return Bounds{dpi == 0 ? 1.0 : dpi / 96.0, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void OverlayPresenter::Dispose() {
  for (auto& [surface, window] : windows_) window.Window->close();
  windows_.clear();
  prepared_.clear();
}

QWindow& OverlayPresenter::WindowFor(const QString& surface) {
  if (QWindow* existing = WindowOf(surface)) return *existing;
  // Kept only once made: a factory that fails or makes nothing leaves no empty slot behind.
  OverlayWindow window = factory_(surface);
  if (!window) throw SystemFailureException::Refused(QStringLiteral("окно показано, но дескриптора у него нет"));
  QWindow& made = *window.Window;
  windows_[surface] = std::move(window);
  return made;
}

QWindow* OverlayPresenter::WindowOf(const QString& surface) const {
  const auto found = windows_.find(surface);
  return found == windows_.end() ? nullptr : found->second.Window;
}

QObject* OverlayPresenter::OwnerOf(const QString& surface) const {
  const auto found = windows_.find(surface);
  return found == windows_.end() ? nullptr : found->second.Owner.get();
}
