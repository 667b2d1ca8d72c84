#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "layout_fix/score/tables.h"

namespace pelko::layout_fix {

// How usual a word's letter combinations are in a language.
struct TrigramScore {
  float mean = 0;
  bool impossible = false;  // some sequence was never seen
  bool no_score = false;    // a character outside the language's letters; mean 300
};

// A character's symbol in the table: its one-character lower-case form among the letters (ё as е for
// Russian), or the apostrophe symbol; none for anything else.
std::optional<std::size_t> alphabet_index_of_char(const ScoreTable& table, char32_t c, bool russian);

// The cost of every three-symbol window of the word framed by boundaries; none when a character is
// not one of the table's letters or an apostrophe form.
std::optional<std::vector<std::uint8_t>> trigram_scores(const ScoreTable& table, std::u32string_view word, bool russian);

bool word_trigram_walk_ok(std::uint8_t language, std::u32string_view word);
TrigramScore word_trigram_score(std::uint8_t language, std::u32string_view word);

}  // namespace pelko::layout_fix
