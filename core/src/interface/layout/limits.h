#pragma once

#include <array>
#include <string_view>

namespace pelko::layout {

// Text sizes of the history window and the pinned translation panel move by one step within
// these bounds.
inline constexpr double font_minimum = 9;
inline constexpr double font_maximum = 36;
inline constexpr double font_step = 1;

struct PaneDefault {
  std::string_view kind;
  double size;
};

// The panes of the pinned translation panel with their default text sizes.
inline constexpr std::array<PaneDefault, 4> pane_defaults = {
    PaneDefault{"original", 12}, {"text", 14}, {"dictionary", 12}, {"wordTranslation", 13}};

// The width of the history list.
inline constexpr double history_minimum = 260;
inline constexpr double history_maximum = 560;
inline constexpr double history_fallback = 300;

// A wanted list width clamped to its bounds; the fallback when it is not a positive number.
double history_split_width(double wanted);

}  // namespace pelko::layout
