/*
 * Turns terms into lines of vocabulary tokens. encode_hotwords cuts a term into words at white
 * space and has spell_word append the pieces of one word after another to a shared line; a single
 * word that can't be spelled sends the whole term to `skipped`.
 */
#include "terms/term_encoding/hotwords.h"

#include <optional>
#include <string_view>
#include <unordered_set>

#include "text/pieces.h"
#include "text/utf8.h"

namespace pelko::term_encoding {
namespace {

constexpr std::string_view word_start = "\u2581";

using Vocabulary = std::unordered_set<std::string_view>;

// The word's tokens appended to `line`, or false when some code point has no piece.
bool spell_word(std::string_view word, const Vocabulary& vocabulary, bool marks_words, std::string& line) {
  auto append = [&line](std::string_view token) {
    if (!line.empty()) line += ' ';
    line += token;
  };
  if (marks_words) append(word_start);
  std::vector<std::size_t> ends;  // the byte end of every code point
  for (std::size_t offset = 0; offset < word.size();) {
    text::next_code_point(word, offset);
    ends.push_back(offset);
  }
  std::size_t start = 0;
  std::size_t first = 0;  // index of the code point at `start`
  while (first < ends.size()) {
    // Tries the whole rest of the word, then one code point less at a time; cutting at `ends`
    // keeps UTF-8 sequences whole. With the pieces "ab", "abc" and "d", "abcd" becomes "abc d". A
    // piece once taken isn't given back.
    std::size_t last = ends.size();
    while (last > first && !vocabulary.contains(word.substr(start, ends[last - 1] - start))) --last;
    if (last == first) return false;
    append(word.substr(start, ends[last - 1] - start));
    start = ends[last - 1];
    first = last;
  }
  return true;
}

}  // namespace

HotWords encode_hotwords(const std::vector<std::string>& tokens, const std::vector<std::string>& terms) {
  // The set holds views into `tokens`, which must outlive it.
  const Vocabulary vocabulary(tokens.begin(), tokens.end());
  const bool marks_words = vocabulary.contains(word_start);
  HotWords encoded;
  for (const auto& term : terms) {
    const auto words = text::white_space_words(term);
    if (words.empty()) continue;
    std::string line;
    bool spelled = true;
    for (const auto word : words) {
      if (!spell_word(word, vocabulary, marks_words, line)) {
        spelled = false;
        break;
      }
    }
    if (spelled) {
      encoded.lines.push_back(std::move(line));
    } else {
      encoded.skipped.push_back(term);
    }
  }
  return encoded;
}

}  // namespace pelko::term_encoding
