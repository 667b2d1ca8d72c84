#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "dictation/voice/keyed_text.h"

namespace pelko::voice {

// What a deletion command takes back.
enum class Deletion { last_word, last_sentence, everything_before };

// The deletion a phrase (lower-cased) names, if it names one.
std::optional<Deletion> deletion_of(std::string_view lowered_phrase);

struct DeletionCommand {
  std::u32string phrase;
  Deletion action;
};

inline bool is_space_or_tab(char32_t c) { return c == U' ' || c == U'\t'; }

// One of "!", ",", ".", ":", ";" and "?".
bool is_mark(char32_t c);

// The position of a mark that ends `out` but for spaces and tabs, when it lies past `floor`.
std::optional<std::size_t> trailing_mark_before(const KeyedText& out, std::size_t floor);

// Whether a command at `end` is to be read as a plain word: the next character after spaces and
// tabs is a lower-case letter that starts no command phrase.
bool followed_by_plain_word(const KeyedText& text, std::size_t end, const std::vector<std::u32string>& phrases);

KeyedText apply_deletion_commands(const KeyedText& text, const std::vector<DeletionCommand>& deletions,
                                  const std::vector<std::u32string>& phrases);

}  // namespace pelko::voice
