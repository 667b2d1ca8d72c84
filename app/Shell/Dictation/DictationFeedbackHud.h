#pragma once

#include <functional>
#include <memory>

#include "Hud/DictationHudWindow.h"
#include "Hud/DraftChipsWindow.h"
#include "Shell/Dictation/DictationFeedback.h"

// The dictation feedback's HUD over the capsule HUD window, made on first need.
class DictationFeedbackHud : public FeedbackHud {
 public:
  // `make` makes the window with its wiring; `place` puts the shown window where the HUD belongs.
  DictationFeedbackHud(std::function<std::unique_ptr<DictationHudWindow>()> make,
                       std::function<void(DictationHudWindow*)> place);

  void Make() override;
  // Makes the window and shows it once off screen, so that the first dictation finds it built.
  void MakeOffScreen();
  // Closes the window and forgets it; the next need makes a new one.
  void Forget();
  // The interface language changed: the windows, which draw their texts once, are closed and made
  // again in it; a shown HUD is shown again at once and `Remade` puts back what it showed.
  void Relanguage();
  std::function<void()> Remade = [] {};
  bool Exists() const override { return window_ != nullptr; }
  bool Visible() const override;
  void ShowPlaced() override;
  void Hide() override;
  void ShowCaption(const QString& text, bool modeCaption) override;
  void ShowIndicator(bool listening, bool busy) override;
  void ShowLevel(double level) override;
  void ShowInsertedCount(std::int64_t count) override;
  void ShowMode(const QString& mode) override;
  void ApplyAppearance(const HudAppearance& appearance, double preferredWidth) override;
  void ClearHeldWidth() override;
  bool ShowDraft(bool textShown, const std::optional<DraftLine>& line) override;
  void KeepAtBottom() override;
  void ShowChips(const std::optional<DraftLine>& line, const HudAppearance& appearance) override;
  void HideChips() override;

  DictationHudWindow* Window() const { return window_.get(); }
  // The live draft's chips above the HUD; none until the first draft shown as chips.
  DraftChipsWindow* Chips() const { return chips_.get(); }

 private:
  std::function<std::unique_ptr<DictationHudWindow>()> make_;
  std::function<void(DictationHudWindow*)> place_;
  std::unique_ptr<DictationHudWindow> window_;
  std::unique_ptr<DraftChipsWindow> chips_;
};
