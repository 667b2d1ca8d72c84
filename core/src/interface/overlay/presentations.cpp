#include "interface/overlay/presentations.h"

#include <algorithm>

namespace pelko::overlay {

Presentation presentation_for(std::string_view surface, PlatformAbilities abilities) {
  if (abilities.can_float_above_other_apps && !abilities.force_fallback) return Presentation::floating;
  if (!abilities.can_show_ordinary_window) return Presentation::tray_only;
  const bool floating_only = std::ranges::find(floating_only_surfaces, surface) != std::end(floating_only_surfaces);
  return floating_only ? Presentation::tray_only : Presentation::own_window;
}

}  // namespace pelko::overlay
