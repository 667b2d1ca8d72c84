#include "layout_fix/typo_cost/typo_cost.h"

#include <algorithm>
#include <vector>

#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/word/shared_helpers.h"

namespace pelko::layout_fix {
namespace {

constexpr float same = 0.0f, slip = 0.5f, left_out = 0.75f, full = 1.0f;

// Every character a plain key types, at the position of the lowest such key.
CharPositions plain_key_positions(const DecodedLayout& layout) {
  std::unordered_map<char32_t, std::uint16_t> lowest;
  for (const auto& [key, c] : layout.key_chars) {
    if (key.shift || key.caps_lock) continue;
    const auto typed = layout_map_char(layout, key);
    if (!typed) continue;
    const auto [at, added] = lowest.try_emplace(*typed, key.number);
    if (!added && key.number < at->second) at->second = key.number;
  }
  CharPositions positions;
  for (const auto& [c, number] : lowest) positions[c] = layout_key_position(layout, number);
  return positions;
}

bool lone_swap(std::u32string_view typed, std::u32string_view candidate) {
  if (typed.size() != candidate.size()) return false;
  std::vector<std::size_t> differences;
  for (std::size_t i = 0; i < typed.size() && differences.size() < 3; ++i) {
    if (typed[i] != candidate[i]) differences.push_back(i);
  }
  if (differences.size() != 2) return false;
  const std::size_t i = differences[0], j = differences[1];
  return j - i <= 2 && typed[i] == candidate[j] && typed[j] == candidate[i] && is_letter(typed[i]) &&
         is_letter(typed[j]);
}

}  // namespace

float typo_edit_cost(std::u32string_view typed, std::u32string_view candidate, const DecodedLayout& layout) {
  if (lone_swap(typed, candidate)) return slip;
  const CharPositions positions = plain_key_positions(layout);
  const auto near = [&](char32_t a, char32_t b) { return chars_on_neighbour_keys(positions, a, b); };
  const std::size_t n = typed.size(), m = candidate.size();
  // The rotation looks three rows back, so four rows of the table are kept.
  std::vector<std::vector<float>> rows(4, std::vector<float>(n + 1));
  const auto row = [&](std::size_t i) -> std::vector<float>& { return rows[i % 4]; };
  for (std::size_t j = 0; j <= n; ++j) row(0)[j] = static_cast<float>(j) * full;
  for (std::size_t i = 1; i <= m; ++i) {
    row(i)[0] = static_cast<float>(i) * left_out;
    for (std::size_t j = 1; j <= n; ++j) {
      const char32_t a = candidate[i - 1], b = typed[j - 1];
      const float replace = row(i - 1)[j - 1] + (a == b ? same : near(a, b) ? slip : full);
      float extra_weight;
      if (j == 1) {
        extra_weight = near(a, b) ? slip : full;
      } else {
        const char32_t p = typed[j - 2];
        extra_weight = b == p || near(p, b) || near(a, b) ? slip : full;
      }
      float best = std::min({replace, row(i - 1)[j] + left_out, row(i)[j - 1] + extra_weight});
      if (i >= 2 && j >= 2 && a == typed[j - 2] && b == candidate[i - 2]) best = std::min(best, row(i - 2)[j - 2] + slip);
      if (i >= 3 && j >= 3) {
        const char32_t x = candidate[i - 3], y = candidate[i - 2];
        const std::u32string_view triple = typed.substr(j - 3, 3);
        const bool rotated = triple == std::u32string{y, a, x} || triple == std::u32string{a, x, y};
        if (rotated && triple != candidate.substr(i - 3, 3)) best = std::min(best, row(i - 3)[j - 3] + slip);
      }
      row(i)[j] = best;
    }
  }
  return row(m)[n];
}

}  // namespace pelko::layout_fix
