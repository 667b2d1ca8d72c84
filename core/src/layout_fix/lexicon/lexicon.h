#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::layout_fix {

// The per-language word lists the host loads: the only state the library keeps between calls.

struct LexiconMatch {
  std::string word;
  std::uint8_t distance = 0;
  bool operator==(const LexiconMatch&) const = default;
};

// Stores a copy of an image for en, ru or uk; false (and nothing changed) for anything it refuses.
bool lexicon_load(std::string_view code, const unsigned char* bytes, std::uint64_t length);

bool lexicon_loaded(std::uint8_t language);

// The exact byte string is a stored word.
bool lexicon_contains(std::uint8_t language, std::string_view word);

// Stored words within 1 (1–3 characters), 2 (4–7) or 3 (8–24) edits; nothing for other lengths.
std::vector<LexiconMatch> lexicon_fuzzy_matches(std::uint8_t language, std::string_view word);

// A word of at least 5 characters with a stored word (itself included) within one edit.
bool lexicon_has_close_word(std::uint8_t language, std::string_view word);

}  // namespace pelko::layout_fix
