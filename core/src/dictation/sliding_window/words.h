#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::sliding_window {

// The words of a text: the non-empty runs between U+0020 spaces (no other character splits).
std::vector<std::string_view> split_words(std::string_view text);

// The form in which two words are compared: leading and trailing characters that are not
// alphanumeric removed, then the default full lower-casing (a final capital sigma becomes ς).
std::string word_key(std::string_view word);

// Words separated by single spaces.
std::string join_words(std::span<const std::string_view> words);

// The words of a text together with their keys. The words point into the text, which must
// outlive the list.
struct WordList {
  std::vector<std::string_view> words;
  std::vector<std::string> keys;

  explicit WordList(std::string_view text);
  std::size_t size() const { return words.size(); }
};

}  // namespace pelko::sliding_window
