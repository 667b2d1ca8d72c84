#pragma once

namespace pelko::first_run {

struct HintState {
  bool eligible = false;  // the user may be shown first-dictation prompts at all
  bool onboarding_open = false;
  bool has_dictated = false;
  bool panel_shown = false;  // the hint panel has been shown before
  bool model_ready = false;
  bool dictation_active = false;
};

// Which of the three first-dictation prompts a front end shows.
struct Hint {
  bool menu_row = false;
  bool panel = false;
  bool completion_line = false;
};

Hint first_dictation_hint(const HintState& state);

}  // namespace pelko::first_run
