/*
 * Splits text into words, makes the key each word is compared by, and joins words again. WordList
 * does the first two together and keeps words and keys at matching positions, so both can be cut
 * at one index.
 */
#include "dictation/sliding_window/words.h"

#include <algorithm>

#include "text/trim.h"
#include "text/unicode.h"

namespace pelko::sliding_window {
namespace {

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool is_ascii_alphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Trims only the ends, so (Don't!) becomes don't; a word without letters or digits gives an empty
// key.
std::string ascii_key(std::string_view word) {
  std::size_t begin = 0;
  std::size_t end = word.size();
  while (begin < end && !is_ascii_alphanumeric(word[begin])) ++begin;
  while (end > begin && !is_ascii_alphanumeric(word[end - 1])) --end;
  std::string key(word.substr(begin, end - begin));
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

}  // namespace

std::vector<std::string_view> split_words(std::string_view text) {
  std::vector<std::string_view> words;
  words.reserve(text.size() / 4 + 1);
  std::size_t start = 0;
  while (start < text.size()) {
    // After the last word find returns npos; the minimum turns that into the text's end, and the
    // next start ends the loop.
    const std::size_t space = std::min(text.find(' ', start), text.size());
    if (space > start) words.push_back(text.substr(start, space - start));
    start = space + 1;
  }
  return words;
}

std::string word_key(std::string_view word) {
  if (is_ascii(word)) return ascii_key(word);

  const std::string_view core = text::trim(word, [](char32_t c) { return !text::is_alphanumeric(c); });
  // Trimming may have removed the only non-ASCII characters, such as curly quotes around a plain
  // word.
  if (is_ascii(core)) return ascii_key(core);
  return text::lower_case(core);
}

std::string join_words(std::span<const std::string_view> words) {
  std::string joined;
  std::size_t length = words.size();
  for (const auto word : words) length += word.size();
  joined.reserve(length);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) joined += ' ';
    joined += words[i];
  }
  return joined;
}

WordList::WordList(std::string_view text) : words(split_words(text)) {
  keys.reserve(words.size());
  for (const auto word : words) keys.push_back(word_key(word));
}

}  // namespace pelko::sliding_window
