/*
 * Keeps each character and its lower-case key at the same index of two strings, so a phrase found
 * in the keys can be cut or copied in the characters. Every change must therefore be made to both
 * strings alike.
 */
#include "dictation/voice/keyed_text.h"

#include <algorithm>

#include "text/code_points.h"
#include "text/unicode.h"

namespace pelko::voice {

KeyedText::KeyedText(std::string_view utf8) : chars(text::to_code_points(utf8)), keys(chars.size(), U'\0') {
  std::transform(chars.begin(), chars.end(), keys.begin(), text::lower_case_key);
}

void KeyedText::append(char32_t c) {
  chars += c;
  keys += text::lower_case_key(c);
}

// The view must not point into this object's own characters, as reserving may move them.
void KeyedText::append(std::u32string_view text) {
  chars.reserve(chars.size() + text.size());
  keys.reserve(keys.size() + text.size());
  for (const char32_t c : text) append(c);
}

// Copies the finished keys instead of working them out again.
void KeyedText::append(const KeyedText& text, std::size_t start, std::size_t length) {
  chars.append(text.chars, start, length);
  keys.append(text.keys, start, length);
}

void KeyedText::erase(std::size_t position) {
  chars.erase(position, 1);
  keys.erase(position, 1);
}

void KeyedText::resize(std::size_t length) {
  chars.resize(length);
  keys.resize(length);
}

std::string KeyedText::utf8() const { return text::to_utf8(chars); }

bool is_word_character(char32_t c) { return c == U'_' || text::is_alphanumeric(c); }

bool matches_word_at(const KeyedText& text, std::size_t position, std::u32string_view phrase_keys) {
  const std::size_t end = position + phrase_keys.size();
  // Must come first: it keeps the reads below within the text.
  if (end > text.size()) return false;
  if (std::u32string_view(text.keys).substr(position, phrase_keys.size()) != phrase_keys) return false;
  // The neighbours decide whether it is a whole word: "точка" matches in "Точка," but not in
  // "точками", where a letter follows.
  if (position > 0 && is_word_character(text.chars[position - 1])) return false;
  return end == text.size() || !is_word_character(text.chars[end]);
}

// There is one key per character, so the length of the result is also the number of characters to
// step over in a matched text.
std::u32string phrase_keys(std::string_view phrase) { return KeyedText(phrase).keys; }

}  // namespace pelko::voice
