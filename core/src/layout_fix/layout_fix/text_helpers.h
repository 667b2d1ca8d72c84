#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace pelko::layout_fix {

// The character when it is a letter; none otherwise.
std::optional<char32_t> letter_or_none(std::optional<char32_t> c);

enum class Script : std::uint8_t { latin = 0, cyrillic = 1 };

// The character when it is a letter of the script: ASCII for Latin, U+0400..U+04FF for Cyrillic.
std::optional<char32_t> letter_in_script(std::optional<char32_t> c, std::uint8_t script);

// Appends already lower-cased characters in lookup form: apostrophe forms as ', and for Russian ё as е.
void push_normalized_word(std::string& key, std::uint8_t language, std::u32string_view chars);

// Walks the spans (start, extra) of a list of `length` words: starts from `first` to `last`, and for
// each start extra from 0 to `max_extra`, keeping only the spans that end inside the list.
class WindowWalk {
 public:
  WindowWalk(std::size_t length, std::size_t first, std::size_t last, std::size_t max_extra)
      : length_(length), start_(first), last_(last), max_extra_(max_extra) {}

  std::optional<std::pair<std::size_t, std::size_t>> next_window_item();

 private:
  std::size_t length_;
  std::size_t start_;
  std::size_t last_;
  std::size_t max_extra_;
  std::size_t extra_ = 0;
};

// How many entries equal the given language (none counts the entries without one).
std::size_t count_class_entries(std::span<const std::optional<std::uint8_t>> languages,
                                std::optional<std::uint8_t> language);

// The text in full lower case is exactly the characters.
bool lowercase_equals(std::string_view text, std::u32string_view chars);

}  // namespace pelko::layout_fix
