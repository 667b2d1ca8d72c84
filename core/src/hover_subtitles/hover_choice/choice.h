#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelko::hover_choice {

// The most characters of a selection or sentence the look-up takes.
inline constexpr std::uint64_t selection_limit = 5000;
// How many leading characters of the selection a copied text must contain.
inline constexpr std::size_t match_probe = 40;

// The trimmed text, or at most `limit` characters of it cut before the last white space and
// ended with "…".
std::string shorten_for_display(std::string_view text, std::uint64_t limit);

// Whether a copied text holds the start of the selection, spacing, letter case and ellipses aside.
bool same_hover_text(std::string_view copied, std::string_view selection);

struct HoverSelection {
  std::string text;
  std::int64_t start;
  std::int64_t length;
};

struct HoverChoice {
  std::string text;
  std::uint64_t full_length;
  bool is_selection;
};

// The selection when the pointer rests inside it, else the sentence under the pointer.
std::optional<HoverChoice> choose_hover_text(std::uint64_t limit, std::optional<std::int64_t> cursor_offset,
                                             const std::optional<std::string>& sentence,
                                             const std::optional<HoverSelection>& selection);

}  // namespace pelko::hover_choice
