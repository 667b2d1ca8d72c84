#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout_fix/layout_fix/layout.h"
#include "layout_fix/typo/profiles.h"

namespace pelko::layout_fix {

// The single edit that turns a typed word into a candidate; the profile switches are indexed by it.
enum class EditKind : std::uint8_t { substitution = 0, insertion = 1, deletion = 2, transposition = 3, none = 255 };

bool edit_kind_allowed(const TypoProfile& profile, EditKind kind);

// Every word that one slip explains on the layout's keyboard: neighbouring-key substitutions,
// swaps, extra and left-out letters, in that order, without repeats or the word itself, at most
// `max_generated`. The typed word is lower case, one key position per character.
std::vector<std::string> generate_typo_candidates(std::u32string_view typed, const std::vector<std::uint16_t>& positions,
                                                  const DecodedLayout& layout, const TypoProfile& profile,
                                                  bool upper_first);

EditKind classify_typo_edit(std::u32string_view typed, const std::vector<std::uint16_t>& positions,
                            std::u32string_view candidate, const DecodedLayout& layout,
                            bool insertion_needs_neighbour);

// The position of the lowest plain key that types the character; none when no plain key does.
std::optional<std::uint16_t> key_position_of_char(const DecodedLayout& layout, char32_t c);

// The characters as text, the first one upper-cased (fully: ß becomes SS) when asked.
std::string capitalize_like(std::u32string_view chars, bool upper_first);

}  // namespace pelko::layout_fix
