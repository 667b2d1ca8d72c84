#pragma once

#include <QtCore/QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "Windows/OverlaySurface.h"
#include "Windows/OverlayWindow.h"

// Carries out the core's decision on how a surface is presented: "floating" over other
// applications (topmost, never activated, no taskbar button) or "ownWindow" as an ordinary window;
// "trayOnly" surfaces are no windows at all. One window per surface, made by the factory at the
// first show and kept until Dispose. All calls run on the UI thread.
class OverlayPresenter {
 public:
  using WindowFactory = std::function<OverlayWindow(const QString& surface)>;

  struct Bounds {
    double Scale = 1;
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool operator==(const Bounds&) const = default;
  };

  // No factory: bare windows of the default look (DefaultWindow).
  explicit OverlayPresenter(WindowFactory factory = {});
  ~OverlayPresenter();
  OverlayPresenter(const OverlayPresenter&) = delete;
  OverlayPresenter& operator=(const OverlayPresenter&) = delete;

  // Throws SystemFailureException: NotAvailable for "trayOnly" and unknown presentations, Refused
  // for a window without a native handle or one that cannot keep WS_EX_NOACTIVATE.
  void Show(const OverlaySurface& surface, const OverlayPresentation& presentation);
  void Hide(const OverlaySurface& surface);
  bool IsShown(const OverlaySurface& surface);
  // In physical pixels; none while the surface has no native window.
  std::optional<Bounds> ActualBounds(const OverlaySurface& surface);
  void Dispose();

  int WindowsPrepared() const { return windowsPrepared_; }
  int NoActivateRestored() const { return noActivateRestored_; }

  // "Pelkovox <surface>", 300 × 96, frameless, no taskbar button, never activated, at (520, 160).
  static std::unique_ptr<QWindow> DefaultWindow(const QString& surface);
  // The surface's window and its owner, made by the factory; none before its first show.
  QWindow* WindowOf(const QString& surface) const;
  QObject* OwnerOf(const QString& surface) const;

 private:
  QWindow& WindowFor(const QString& surface);
  void ShowFloating(QWindow& window);

  WindowFactory factory_;
  std::map<QString, OverlayWindow> windows_;
  std::set<QWindow*> prepared_;
  int windowsPrepared_ = 0;
  int noActivateRestored_ = 0;
};
