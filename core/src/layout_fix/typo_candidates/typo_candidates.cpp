#include "layout_fix/typo_candidates/typo_candidates.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/word_shape/word_shape.h"
#include "text/code_points.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::layout_fix {
namespace {

bool neighbours(std::uint16_t a, std::uint16_t b) {
  return a != no_position && b != no_position && keys_are_neighbours(a, b);
}

struct AlphabetEntry {
  char32_t letter;
  std::uint16_t position;
};

// The layout's plain-key letters of its language, one entry per letter (the lowest key number), in
// code-point order.
std::vector<AlphabetEntry> typo_alphabet(const DecodedLayout& layout) {
  std::vector<std::pair<char32_t, std::uint16_t>> letters;
  for (const auto& [key, c] : layout.key_chars) {
    if (key.shift || key.caps_lock) continue;
    const auto typed = layout_map_char(layout, key);
    if (typed && is_letter(*typed) && is_language_letter(*typed, layout.language)) letters.emplace_back(*typed, key.number);
  }
  std::sort(letters.begin(), letters.end());
  std::vector<AlphabetEntry> alphabet;
  for (const auto& [letter, number] : letters) {
    if (alphabet.empty() || alphabet.back().letter != letter) {
      alphabet.push_back({letter, layout_key_position(layout, number)});
    }
  }
  return alphabet;
}

bool near_by_layout(const DecodedLayout& layout, char32_t a, char32_t b) {
  const auto first = key_position_of_char(layout, a);
  const auto second = key_position_of_char(layout, b);
  return first && second && neighbours(*first, *second);
}

EditKind length_edit(std::u32string_view typed, const std::vector<std::uint16_t>& positions,
                     std::u32string_view candidate, const DecodedLayout& layout, bool insertion_needs_neighbour) {
  const bool inserted = candidate.size() > typed.size();
  const std::u32string_view longer = inserted ? candidate : typed;
  const std::u32string_view shorter = inserted ? typed : candidate;
  if (longer.size() != shorter.size() + 1) return EditKind::none;
  std::size_t j = 0;
  while (j < shorter.size() && longer[j] == shorter[j]) ++j;
  if (longer.substr(j + 1) != shorter.substr(j) || !is_letter(longer[j])) return EditKind::none;
  const auto beside = [&](auto&& close) {
    return (j > 0 && close(j - 1)) || (j + 1 < longer.size() && close(j + 1));
  };
  if (inserted) {
    if (!insertion_needs_neighbour) return EditKind::insertion;
    const bool explained = beside([&](std::size_t other) {
      return candidate[other] == candidate[j] || near_by_layout(layout, candidate[j], candidate[other]);
    });
    return explained ? EditKind::insertion : EditKind::none;
  }
  const bool explained = beside([&](std::size_t other) {
    return typed[other] == typed[j] || neighbours(positions[j], positions[other]);
  });
  return explained ? EditKind::deletion : EditKind::none;
}

}  // namespace

bool edit_kind_allowed(const TypoProfile& profile, EditKind kind) {
  switch (kind) {
    case EditKind::substitution:
      return profile.allow_substitution;
    case EditKind::insertion:
      return profile.allow_insertion;
    case EditKind::deletion:
      return profile.allow_deletion;
    case EditKind::transposition:
      return profile.allow_transposition;
    case EditKind::none:
      break;
  }
  return false;
}

std::optional<std::uint16_t> key_position_of_char(const DecodedLayout& layout, char32_t c) {
  std::optional<std::uint16_t> lowest;
  for (const auto& [key, typed] : layout.key_chars) {
    if (key.shift || key.caps_lock || (lowest && *lowest < key.number)) continue;
    if (layout_map_char(layout, key) == c) lowest = key.number;
  }
  if (!lowest) return std::nullopt;
  return layout_key_position(layout, *lowest);
}

std::string capitalize_like(std::u32string_view chars, bool upper_first) {
  if (!upper_first || chars.empty()) return text::to_utf8(chars);
  std::string first;
  text::append_utf8(first, chars.front());
  return text::upper_case(first) + text::to_utf8(chars.substr(1));
}

EditKind classify_typo_edit(std::u32string_view typed, const std::vector<std::uint16_t>& positions,
                            std::u32string_view candidate, const DecodedLayout& layout,
                            bool insertion_needs_neighbour) {
  if (typed.size() != candidate.size()) {
    return length_edit(typed, positions, candidate, layout, insertion_needs_neighbour);
  }
  std::vector<std::size_t> differences;
  for (std::size_t i = 0; i < typed.size() && differences.size() < 3; ++i) {
    if (typed[i] != candidate[i]) differences.push_back(i);
  }
  if (differences.size() == 1) {
    const std::size_t i = differences[0];
    if (!is_letter(typed[i]) || !is_letter(candidate[i])) return EditKind::none;
    const auto wanted = key_position_of_char(layout, candidate[i]);
    return wanted && neighbours(positions[i], *wanted) ? EditKind::substitution : EditKind::none;
  }
  if (differences.size() == 2) {
    const std::size_t i = differences[0], j = differences[1];
    if (j - i <= 2 && typed[i] == candidate[j] && typed[j] == candidate[i] && is_letter(typed[i]) &&
        is_letter(typed[j])) {
      return EditKind::transposition;
    }
  }
  return EditKind::none;
}

std::vector<std::string> generate_typo_candidates(std::u32string_view typed, const std::vector<std::uint16_t>& positions,
                                                  const DecodedLayout& layout, const TypoProfile& profile,
                                                  bool upper_first) {
  const auto alphabet = typo_alphabet(layout);
  const std::size_t n = typed.size();
  // Only the first `max_generated` survive, so generation stops there; the set keeps the repeat test
  // linear in the number of candidates.
  std::vector<std::u32string> found;
  std::unordered_set<std::u32string> seen{std::u32string(typed)};
  const auto full = [&] { return found.size() >= profile.max_generated; };
  const auto add = [&](std::u32string candidate) {
    if (!full() && seen.insert(candidate).second) found.push_back(std::move(candidate));
  };
  if (profile.allow_substitution) {
    for (std::size_t i = 0; i < n && !full(); ++i) {
      if (!is_letter(typed[i])) continue;
      for (const auto& entry : alphabet) {
        if (entry.letter == typed[i] || !neighbours(positions[i], entry.position)) continue;
        std::u32string candidate(typed);
        candidate[i] = entry.letter;
        add(std::move(candidate));
      }
    }
  }
  if (profile.allow_transposition) {
    for (std::size_t i = 0; i + 1 < n && !full(); ++i) {
      for (std::size_t j = i + 1; j <= i + 2 && j < n; ++j) {
        if (typed[i] == typed[j] || !is_letter(typed[i]) || !is_letter(typed[j])) continue;
        std::u32string candidate(typed);
        std::swap(candidate[i], candidate[j]);
        add(std::move(candidate));
      }
    }
  }
  if (profile.allow_deletion && n > 1) {
    for (std::size_t i = 0; i < n && !full(); ++i) {
      if (i > 0 && typed[i] == typed[i - 1]) continue;  // the same word as dropping the letter before
      std::u32string candidate(typed);
      candidate.erase(i, 1);
      if (classify_typo_edit(typed, positions, candidate, layout, profile.insertion_needs_neighbour) ==
          EditKind::deletion) {
        add(std::move(candidate));
      }
    }
  }
  if (profile.allow_insertion) {
    for (std::size_t i = 0; i <= n && !full(); ++i) {
      for (const auto& entry : alphabet) {
        if (i > 0 && typed[i - 1] == entry.letter) continue;  // the same word as inserting it one place earlier
        std::u32string candidate(typed);
        candidate.insert(candidate.begin() + static_cast<std::ptrdiff_t>(i), entry.letter);
        if (classify_typo_edit(typed, positions, candidate, layout, profile.insertion_needs_neighbour) ==
            EditKind::insertion) {
          add(std::move(candidate));
        }
      }
    }
  }
  std::vector<std::string> texts;
  texts.reserve(found.size());
  for (const auto& candidate : found) texts.push_back(capitalize_like(candidate, upper_first));
  return texts;
}

}  // namespace pelko::layout_fix
