/*
 * Attributes each line to its strongest activity slot, adds up speaking time per slot, and numbers
 * the slots that reach minimum_cluster_seconds. Totals must be complete before numbering starts,
 * since a slot's first line may come long before it has enough time.
 */
#include "meetings/speaker_turns/turns.h"

#include <cmath>
#include <optional>

namespace pelko::meetings {
namespace {

// The strongest slot, the highest one among equals; none when the line is not attributed.
std::optional<std::size_t> strongest_slot(const SpeakerTurnLine& line) {
  std::optional<std::size_t> strongest;
  for (std::size_t slot = 0; slot < speaker_slots; ++slot) {
    if (!std::isfinite(line.activity[slot])) continue;
    if (!strongest || line.activity[slot] >= line.activity[*strongest]) strongest = slot;
  }
  if (line.frames == 0 || !strongest) return std::nullopt;
  // The negated comparison also rejects a NaN share. Activity 4.5 over 10 frames gives 0.45 and
  // passes the 0.3 limit; 2 over 10 gives 0.2 and does not.
  if (!(line.activity[*strongest] / static_cast<double>(line.frames) >= slot_activity_share)) return std::nullopt;
  return strongest;
}

}  // namespace

SpeakerGroups label_speaker_turns(const std::vector<SpeakerTurnLine>& lines) {
  std::vector<std::optional<std::size_t>> slots;
  std::array<double, speaker_slots> totals{};
  for (const auto& line : lines) {
    slots.push_back(strongest_slot(line));
    // A negative or non-numeric duration adds nothing.
    if (slots.back() && line.seconds > 0) totals[*slots.back()] += line.seconds;
  }
  std::array<std::uint64_t, speaker_slots> numbers{};
  std::uint64_t count = 0;
  for (const auto& slot : slots) {
    // A 0 in `numbers` means no speaker. If slot 5 appears first with 4 seconds and slot 2 next
    // with 12, slot 2 becomes speaker 1.
    if (slot && numbers[*slot] == 0 && totals[*slot] >= minimum_cluster_seconds) numbers[*slot] = ++count;
  }
  SpeakerGroups groups{{}, count};
  if (count < 2) return groups;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (slots[k] && numbers[*slots[k]] != 0) groups.labels.push_back({lines[k].line_id, numbers[*slots[k]]});
  }
  return groups;
}

}  // namespace pelko::meetings
