/*
 * Stitches separately recognised pieces of text into one. join_pieces walks the pieces in order,
 * asks piece_seam how each one continues the text so far, and carries just the last grapheme of
 * what was appended into the next seam. That grapheme decides the spacing, the case of the piece's
 * first letter and whether a full stop already written is taken back. dedupe_overlap is a separate
 * path that compares whole words to cut from a new text what the previous one already said.
 */
#include "dictation/dictation_transcript/joining.h"

#include <algorithm>
#include <vector>

#include "dictation/sliding_window/words.h"
#include "text/segments.h"
#include "text/trim.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::dictation_transcript {
namespace {

constexpr std::size_t max_overlap_words = 10;

std::vector<std::string_view> white_space_words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t at = position;
    if (text::is_white_space(text::next_code_point(text, position))) {
      // A word is stored only when it has bytes, so a run of white space yields no empty words.
      // The views point into `text`, which must outlive them.
      if (at > start) words.push_back(text.substr(start, at - start));
      start = position;
    }
  }
  if (text.size() > start) words.push_back(text.substr(start));
  return words;
}

// The word's letters and digits, lower-cased one by one.
std::string overlap_key(std::string_view word) {
  std::string key;
  for (std::size_t position = 0; position < word.size();) {
    const char32_t c = text::next_code_point(word, position);
    // Punctuation adds nothing, so "Shop," and "shop" share a key, and words made only of
    // punctuation get the empty key and match one another.
    if (text::is_alphanumeric(c)) text::append_lower_case(key, c);
  }
  return key;
}

// The last `count` previous words repeat the first `count` new ones.
bool words_overlap(const std::vector<std::string_view>& previous, const std::vector<std::string_view>& next,
                   std::size_t count) {
  for (std::size_t j = 0; j < count; ++j) {
    // `count` must not exceed the size of either list, or the unsigned index would wrap.
    if (overlap_key(previous[previous.size() - count + j]) != overlap_key(next[j])) return false;
  }
  return true;
}

struct Graphemes {
  std::string_view first;
  std::string_view rest;
  std::string_view last;
};

// `text` must not be empty, because both indexes below rely on at least two boundaries. For a
// single grapheme `first` and `last` are the same and `rest` is empty.
Graphemes graphemes_of(std::string_view text) {
  const auto bounds = text::boundaries(text, text::Segmentation::grapheme);
  const std::size_t first_end = bounds[1];
  const std::size_t last_start = bounds[bounds.size() - 2];
  return {text.substr(0, first_end), text.substr(first_end), text.substr(last_start)};
}

bool is_leading_terminator(std::string_view grapheme) { return grapheme == "." || grapheme == "!" || grapheme == "?"; }

// Takes terminators off one grapheme at a time, so "?! yes" becomes "yes". A text of terminators
// alone comes back empty, and an ellipsis character stays.
std::string_view strip_leading_terminators(std::string_view text) {
  while (!text.empty()) {
    const Graphemes graphemes = graphemes_of(text);
    if (!is_leading_terminator(graphemes.first)) break;
    text = graphemes.rest;
  }
  return text::trim(text, text::is_white_space);
}

bool is_sentence_end(std::string_view text) { return text == "." || text == "!" || text == "?" || text == "\u2026"; }

bool starts_lower_case(std::string_view text) { return text::is_lowercase(text::first_code_point(text)); }

bool is_blank(std::string_view text) { return text::trim(text, text::is_white_space).empty(); }

SeamResult unchanged(std::string_view text) { return {std::string(text), std::string(graphemes_of(text).last), 0}; }

}  // namespace

std::string dedupe_overlap(std::string_view previous, std::string_view next) {
  const auto previous_words = white_space_words(previous);
  const auto next_words = white_space_words(next);
  const std::size_t n = std::min(previous_words.size(), next_words.size());
  // The longest overlap is tried first so that the whole repeat goes: with "we go to the" and "To
  // the shop", three words disagree, two agree, and "shop" is left.
  std::size_t overlap = std::min(n, max_overlap_words);
  while (overlap > 0 && !words_overlap(previous_words, next_words, overlap)) --overlap;
  return sliding_window::join_words(std::span(next_words).subspan(overlap));
}

std::optional<SeamResult> piece_seam(const std::optional<std::string>& previous, std::string_view piece) {
  const std::string_view whole = text::trim(piece, text::is_white_space);
  if (whole.empty()) return std::nullopt;
  // The first piece has nothing before it, so it keeps its case and even its leading terminators.
  if (!previous) return unchanged(whole);
  const std::string_view text = strip_leading_terminators(whole);
  if (text.empty()) return std::nullopt;
  if (is_blank(*previous)) return unchanged(text);

  const Graphemes graphemes = graphemes_of(text);
  std::string body;
  std::size_t drops = 0;
  // The text before is still inside a sentence, so "Hello" is appended as " hello".
  if (!is_sentence_end(*previous)) {
    body = text::lower_case(graphemes.first);
    body += graphemes.rest;
  } else if (starts_lower_case(text) && (*previous == "!" || *previous == "?")) {
    body = text::upper_case(graphemes.first);
    body += graphemes.rest;
  } else {
    body = text;
    // A lower-case start after a full stop means that the sentence goes on: "Done." and "and more"
    // become "Done and more". The caller does the removal; after an ellipsis nothing is dropped
    // and the case stays.
    if (starts_lower_case(text) && *previous == ".") drops = 1;
  }
  SeamResult result{" " + body, std::string(graphemes_of(body).last), drops};
  return result;
}

std::string join_pieces(std::span<const std::string> pieces) {
  std::string joined;
  std::optional<std::string> previous;
  for (const std::string& piece : pieces) {
    auto seam = piece_seam(previous, piece);
    // A piece with nothing to append leaves `previous` as it was, so the next seam still sees the
    // real end of the text.
    if (!seam) continue;
    // Removal must come before the append, or it would eat into the new piece. It steps back by a
    // whole code point so that no UTF-8 sequence is cut.
    for (std::size_t dropped = 0; dropped < seam->drops_previous && !joined.empty(); ++dropped) {
      std::size_t end = joined.size();
      text::previous_code_point(joined, end);
      joined.resize(end);
    }
    joined += seam->to_append;
    previous = std::move(seam->last_grapheme);
  }
  return joined;
}

}  // namespace pelko::dictation_transcript
