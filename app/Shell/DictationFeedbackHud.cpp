#include "Shell/DictationFeedbackHud.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtQuick/QQuickWindow>

namespace {

void PlaceOnPrimaryScreen(DictationHudWindow& hud) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  hud.PlaceOn(Frame{static_cast<double>(area.x()), static_cast<double>(area.y()), static_cast<double>(area.width()),
                    static_cast<double>(area.height())});
}

}  // namespace

DictationFeedbackHud::DictationFeedbackHud(Strings strings, std::function<void(DictationHudWindow&)> place)
    : strings_(std::move(strings)), place_(place ? std::move(place) : &PlaceOnPrimaryScreen) {}

void DictationFeedbackHud::Make() {
  if (!window_) window_ = std::make_unique<DictationHudWindow>(strings_);
}

bool DictationFeedbackHud::Visible() const { return window_ && window_->Window().isVisible(); }

void DictationFeedbackHud::ShowPlaced() {
  Make();
  window_->Window().show();
  place_(*window_);
}

void DictationFeedbackHud::Hide() {
  if (window_) window_->Window().hide();
}

void DictationFeedbackHud::ShowCaption(const QString& text, bool modeCaption) {
  Make();
  DictationHudView& view = window_->View();
  view.StatusIsModeCaption = modeCaption;
  view.ShowMarquee(text);
  view.Rebuild();
}

void DictationFeedbackHud::ShowIndicator(bool listening, bool busy) {
  Make();
  window_->View().ShowIndicator(listening, busy);
}

void DictationFeedbackHud::ShowLevel(double level) {
  if (window_) window_->View().ShowLevel(level);
}

void DictationFeedbackHud::ShowInsertedCount(std::int64_t count) {
  Make();
  window_->View().ShowInsertedCount(count);
}

void DictationFeedbackHud::ShowMode(const QString& mode) {
  if (window_) window_->View().ShowMode(mode);
}

void DictationFeedbackHud::ApplyAppearance(const HudAppearance& appearance, double preferredWidth) {
  Make();
  window_->View().ApplyAppearance(appearance);
  window_->SetPreferredWidth(preferredWidth);
}

void DictationFeedbackHud::ClearHeldWidth() {
  if (window_) window_->SetPreferredWidth(0);
}
