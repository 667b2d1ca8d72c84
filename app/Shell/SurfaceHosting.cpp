/*
 * Shows and hides the meeting summary confirmation through the overlay presenter, in the manner
 * the surface catalogue names, and keeps the tray in step through `overlayRunning_`. It also makes
 * that window and stores the hover settle time.
 */
#include "Shell/AppShell.h"

#include <QtGui/QWindow>

#include <nlohmann/json.hpp>

#include "Foundation/AppLog.h"
#include "Foundation/SystemFailureException.h"
#include "MeetingWindows/SummaryConfirmationWindow.h"
#include "Shell/Surfaces/SurfaceCatalog.h"
#include "Windows/OverlayPresenter.h"

// Asks the core anew on each call; an unknown surface throws `std::out_of_range`.
QString AppShell::PresentationFor(const QString& surface) {
  return SurfaceCatalog::Ask(true, true, false).HowToShow(surface);
}

void AppShell::ToggleOverlay() {
  const OverlaySurface surface = OverlaySurface::Named(QStringLiteral("meetingSummaryConfirmation"));
  if (overlayRunning_) {
    overlays_->Hide(surface);
    overlayRunning_ = false;
  } else {
    overlays_->Show(surface, OverlayPresentation::Named(PresentationFor(surface.Name())));
    // Set after `Show`, so a throw leaves the overlay counted as hidden.
    overlayRunning_ = true;
  }
  tray_->SetRunning(overlayRunning_);
}

OverlayWindow AppShell::SurfaceWindow(const QString& surface) {
  OverlayWindow window = features_.Meetings->SummaryConfirmationWindow(
      strings_.Current(), [] { AppLog::Note(QStringLiteral("подтверждение пересказа: режима встреч ещё нет")); });
  // An empty window becomes an exception here, so the caller does not receive one.
  if (!window) {
    throw SystemFailureException::NotAvailable(QStringLiteral("окна поверхности «") + surface +
                                               QStringLiteral("» в программе ещё нет"));
  }
  return window;
}

SummaryConfirmationWindow* AppShell::OverlayConfirmation() const {
  return qobject_cast<SummaryConfirmationWindow*>(overlays_->OwnerOf(QStringLiteral("meetingSummaryConfirmation")));
}

void AppShell::SaveSettle(int milliseconds) {
  nlohmann::json settings = nlohmann::json::parse(hoverSettings_.Load().toStdString());
  // The whole document is loaded and written back, which preserves the other keys.
  settings["settleMilliseconds"] = milliseconds;
  hoverSettings_.Save(QString::fromStdString(settings.dump()));
}
