#pragma once

#include <functional>
#include <memory>

#include "Foundation/Strings.h"
#include "Hud/DictationHudWindow.h"
#include "Shell/DictationFeedback.h"

// The dictation feedback's HUD over the capsule HUD window, made on first need.
class DictationFeedbackHud : public FeedbackHud {
 public:
  // `place` puts the shown window where the HUD belongs; by default near the bottom of the
  // primary screen.
  explicit DictationFeedbackHud(Strings strings, std::function<void(DictationHudWindow&)> place = {});

  void Make() override;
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

  DictationHudWindow* Window() const { return window_.get(); }

 private:
  Strings strings_;
  std::function<void(DictationHudWindow&)> place_;
  std::unique_ptr<DictationHudWindow> window_;
};
