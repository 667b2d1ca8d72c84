#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelko::voice {

// A text as characters (Unicode scalar values), each beside its lower-case key: the form in which
// spoken phrases are matched whatever their letter case.
struct KeyedText {
  std::u32string chars;
  std::u32string keys;

  KeyedText() = default;
  explicit KeyedText(std::string_view utf8);

  std::size_t size() const { return chars.size(); }
  bool empty() const { return chars.empty(); }
  void append(char32_t c);
  void append(std::u32string_view text);
  void append(const KeyedText& text, std::size_t start, std::size_t length);
  void erase(std::size_t position);
  void resize(std::size_t length);
  std::string utf8() const;
};

// A letter or digit (Unicode Alphabetic or a numeric category) or "_".
bool is_word_character(char32_t c);

// `phrase_keys` (lower-case keys) stands at `position` of the text as a whole word: equal keys,
// and no word character right before or right after it.
bool matches_word_at(const KeyedText& text, std::size_t position, std::u32string_view phrase_keys);

// The lower-case keys of a phrase.
std::u32string phrase_keys(std::string_view phrase);

}  // namespace pelko::voice
