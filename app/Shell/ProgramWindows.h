#pragma once

#include <memory>

#include "Shell/ShellFeatures.h"

class DictationFeedbackHud;

// The windows the program has of those the shell opens: the dictation HUD, built at start so that
// the first dictation does not wait for it, and closed when the look or the interface language
// changes.
class ProgramWindows final : public ShellWindows {
 public:
  void MakeHud() override;
  void CloseHud() override;
  void ShowLevel(double level) override;
  void Relanguage() override;

  // The dictation feedback's HUD, given once the dictation is wired.
  std::shared_ptr<DictationFeedbackHud> Hud;
};
