/*
 * Keeps one capsule window and one chips window, both built on first need, and forwards the
 * feedback's calls to their views. Calls that put basic content on the HUD build the window when
 * it is missing, while refinements such as the level, the mode or the draft do nothing without
 * one. The chips take their place from the capsule, so they need it to exist and are hidden along
 * with it. Relanguage drops both windows because their texts are drawn once.
 */
#include "Shell/Dictation/DictationFeedbackHud.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtQuick/QQuickWindow>

#include "Shell/AppShell.h"
#include "Shell/Dictation/ShellHud.h"

namespace {

// The HUD's screen, the primary one while it has none.
QScreen* ScreenOf(const QQuickWindow& window) {
  return window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
}

}  // namespace

DictationFeedbackHud::DictationFeedbackHud(std::function<std::unique_ptr<DictationHudWindow>()> make,
                                           std::function<void(DictationHudWindow*)> place)
    : make_(std::move(make)), place_(std::move(place)) {}

void DictationFeedbackHud::Make() {
  if (!window_) window_ = make_();
}

void DictationFeedbackHud::MakeOffScreen() {
  Make();
  QQuickWindow& window = window_->Window();
  // The position is set before the show, so the brief appearance happens outside the visible
  // desktop. The window stays there, hidden, until ShowPlaced puts it where it belongs.
  window.setPosition(-32000, -32000);
  ShowLevel(0);
  window.show();
  window.hide();
}

void DictationFeedbackHud::Forget() {
  if (window_) window_->Window().close();
  window_.reset();
}

void DictationFeedbackHud::Relanguage() {
  // The chips come back with the next draft shown as chips.
  chips_.reset();
  if (!window_) return;
  // Visibility is read before Forget, since afterwards there is no window left to ask.
  const bool shown = window_->Window().isVisible();
  Forget();
  if (!shown) {
    MakeOffScreen();
    return;
  }
  // The new window has to be up before Remade runs, because Remade fills it with what the old one
  // showed.
  ShowPlaced();
  Remade();
}

bool DictationFeedbackHud::Visible() const { return window_ && window_->Window().isVisible(); }

void DictationFeedbackHud::ShowPlaced() {
  Make();
  window_->Window().show();
  place_(window_.get());
}

// The draft's chips stand above the HUD and go with it.
void DictationFeedbackHud::Hide() {
  if (window_) window_->Window().hide();
  HideChips();
}

void DictationFeedbackHud::ShowCaption(const QString& text, bool modeCaption) {
  Make();
  DictationHudView& view = window_->View();
  // The flag is set before the text goes in and the view is rebuilt, so both steps already see the
  // right kind of caption.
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
  // A preferred width of 0 means that no width is held.
  if (window_) window_->SetPreferredWidth(0);
}

bool DictationFeedbackHud::ShowDraft(bool textShown, const std::optional<DraftLine>& line) {
  // Without a window no draft area can show, so the answer is false and nothing is built.
  if (!window_) return false;
  window_->View().ShowDraft(textShown, line);
  return window_->View().DraftAreaShown();
}

void DictationFeedbackHud::KeepAtBottom() {
  if (!window_) return;
  if (const QScreen* screen = ScreenOf(window_->Window())) ShellHud::PlaceHudOn(*window_, *screen);
}

void DictationFeedbackHud::ShowChips(const std::optional<DraftLine>& line, const HudAppearance& appearance) {
  if (!window_) return;
  if (!chips_) chips_ = std::make_unique<DraftChipsWindow>(AppShell::InterfaceStrings());
  chips_->ApplyBackground(appearance.ChipBackgroundColor, appearance.ChipBackgroundOpacity);
  const QQuickWindow& hud = window_->Window();
  if (const QScreen* screen = hud.screen()) {
    // The toolkit gives the HUD's place and the screen's area in its device-independent units and
    // scales them to the screen's pixels itself: placed at the screen's scaling, the chips would be
    // scaled twice.
    const QRect area = screen->availableGeometry();
    chips_->PlaceAbove({hud.x(), hud.y()}, hud.width(), {area.x(), area.y(), area.width(), area.height()}, 1);
  }
  // Placing comes before showing, so the chips do not appear first at their previous spot. Later
  // calls move the visible window and replace its line.
  if (!chips_->Window().isVisible()) chips_->Show();
  chips_->SetLine(line);
}

void DictationFeedbackHud::HideChips() {
  if (chips_) chips_->Window().hide();
}
