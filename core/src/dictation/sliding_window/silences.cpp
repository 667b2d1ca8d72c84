/*
 * Finds the latest usable cut position by scanning the whole list, so the silences may come in any
 * order.
 */
#include "dictation/sliding_window/silences.h"

namespace pelko::sliding_window {

std::optional<std::uint64_t> last_silence_up_to(std::span<const std::uint64_t> silences, std::uint64_t limit) {
  std::optional<std::uint64_t> found;
  for (const auto s : silences) {
    if (s >= 1 && s <= limit && (!found || s > *found)) found = s;
  }
  return found;
}

}  // namespace pelko::sliding_window
