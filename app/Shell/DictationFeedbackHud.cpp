/*
 * Keeps one capsule HUD window, made on demand, and passes the dictation's feedback on to its
 * view. Calls that must show something make the window first, while level, mode and held width
 * updates are dropped when there is none. After Forget the next such call builds a new window.
 */
#include "Shell/DictationFeedbackHud.h"

#include <QtQuick/QQuickWindow>

DictationFeedbackHud::DictationFeedbackHud(std::function<std::unique_ptr<DictationHudWindow>()> make,
                                           std::function<void(DictationHudWindow*)> place)
    : make_(std::move(make)), place_(std::move(place)) {}

void DictationFeedbackHud::Make() {
  if (!window_) window_ = make_();
}

void DictationFeedbackHud::MakeOffScreen() {
  Make();
  QQuickWindow& window = window_->Window();
  // The window is moved far off the screen before it is shown and hidden, so this first showing
  // goes unseen. It keeps that position until ShowPlaced places it.
  window.setPosition(-32000, -32000);
  ShowLevel(0);
  window.show();
  window.hide();
}

void DictationFeedbackHud::Forget() {
  if (window_) window_->Window().close();
  window_.reset();
}

bool DictationFeedbackHud::Visible() const { return window_ && window_->Window().isVisible(); }

void DictationFeedbackHud::ShowPlaced() {
  Make();
  window_->Window().show();
  place_(window_.get());
}

void DictationFeedbackHud::Hide() {
  if (window_) window_->Window().hide();
}

void DictationFeedbackHud::ShowCaption(const QString& text, bool modeCaption) {
  Make();
  DictationHudView& view = window_->View();
  // Set before the text and the rebuild, so the rebuild already sees which kind of caption this
  // is.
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
  // Zero stands for no preferred width.
  if (window_) window_->SetPreferredWidth(0);
}
