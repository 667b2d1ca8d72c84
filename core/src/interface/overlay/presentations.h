#pragma once

#include <string_view>

namespace pelko::overlay {

// The overlay surfaces in catalogue order.
inline constexpr std::string_view surface_names[] = {"dictationHUD",
                                                      "subtitles",
                                                      "hoverPanel",
                                                      "pinnedTranslation",
                                                      "meetingOverlay",
                                                      "transcriptionCompact",
                                                      "endCountdown",
                                                      "meetingSummaryConfirmation",
                                                      "wordLookup",
                                                      "promptPopup"};

enum class Presentation { floating, own_window, tray_only };
inline constexpr std::string_view presentation_names[] = {"floating", "ownWindow", "trayOnly"};

// Surfaces that only make sense above other applications and never get an ordinary window.
inline constexpr std::string_view floating_only_surfaces[] = {"subtitles", "hoverPanel"};

// Surfaces that are dialogs by nature; listed for the catalogue, presented like the rest.
inline constexpr std::string_view ordinary_dialog_surfaces[] = {"wordLookup", "promptPopup"};

struct PlatformAbilities {
  bool can_float_above_other_apps = false;
  bool can_show_ordinary_window = false;
  bool force_fallback = false;
};

Presentation presentation_for(std::string_view surface, PlatformAbilities abilities);

}  // namespace pelko::overlay
