/*
 * Cuts the text into words and finds where its last sentence begins, in byte offsets throughout.
 * sentence_start picks the offset and word_spans collects the words from there; the look-back
 * variant also reports when the text may start too late to answer from.
 */
#include "layout_fix/sentence/last_sentence.h"

#include <algorithm>
#include <cmath>

#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::layout_fix {
namespace {

bool is_hard_end(char32_t c) { return c == U'\n' || c == U'\v' || c == U'\r' || c == U'\u2028' || c == U'\u2029'; }

bool is_soft_end(char32_t c) { return c == U'!' || c == U'?' || c == U'\u2026'; }

bool next_is_white_space(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return false;
  return text::is_white_space(text::next_code_point(text, offset));
}

}  // namespace

// For "Hi. Go  " the content ends at 6. The '.' at 2 has white space after it and 3 is below 6, so
// the sentence starts at 3. For "Hi. " the content ends at 3, so the same '.' moves nothing and
// the start stays 0.
std::size_t sentence_start(std::string_view text, const LetterPeriods& letter_periods, Periods periods) {
  // Only white space after a sentence end keeps the sentence before it; scanning from the end finds
  // where the last non-white character lies, so that each end is tested in constant time.
  std::size_t content_end = text.size();
  while (content_end > 0) {
    std::size_t before = content_end;
    if (!text::is_white_space(text::previous_code_point(text, before))) break;
    content_end = before;
  }
  std::size_t start = 0;
  for (std::size_t offset = 0; offset < text.size();) {
    const std::size_t at = offset;
    const char32_t c = text::next_code_point(text, offset);
    bool ends = is_hard_end(c);
    if (is_soft_end(c)) ends = next_is_white_space(text, offset);
    if (c == U'.') {
      // A '.' inside "3.5" or at the very end of the text has no white space after it and ends
      // nothing.
      ends = periods == Periods::counted && !letter_periods.contains(at) && next_is_white_space(text, offset);
    }
    if (ends && offset < content_end) start = offset;
  }
  return start;
}

std::vector<WordSpan> word_spans(std::string_view text, std::size_t from) {
  std::vector<WordSpan> spans;
  constexpr std::size_t outside = std::string_view::npos;
  std::size_t word_start = outside;
  for (std::size_t offset = from; offset < text.size();) {
    const std::size_t at = offset;
    if (text::is_white_space(text::next_code_point(text, offset))) {
      if (word_start != outside) spans.emplace_back(word_start, at);
      word_start = outside;
    } else if (word_start == outside) {
      word_start = at;
    }
  }
  // A word that runs to the end of the text has no white space to close it: "ab  c" gives (0, 2)
  // and then (4, 5) here.
  if (word_start != outside) spans.emplace_back(word_start, text.size());
  return spans;
}

std::vector<WordSpan> last_sentence_words(std::string_view text) {
  return word_spans(text, sentence_start(text, {}, Periods::ignored));
}

std::optional<std::vector<WordSpan>> look_back_word_spans(std::string_view text, bool at_start,
                                                          const std::optional<json::Value>& look_back,
                                                          const LetterPeriods& letter_periods) {
  const std::size_t start = sentence_start(text, letter_periods, Periods::counted);
  std::vector<WordSpan> spans = word_spans(text, start);
  if (look_back && look_back->is_number() && std::isfinite(look_back->get<double>())) {
    // std::round rounds halves away from zero.
    const auto words = static_cast<std::size_t>(std::clamp(std::round(look_back->get<double>()), 1.0, 5.0));
    const std::size_t limit = words + 1;
    if (spans.size() > limit) spans.erase(spans.begin(), spans.end() - static_cast<std::ptrdiff_t>(limit));
    if (spans.empty()) return spans;
    // A first word at offset 0 may be the tail of a longer one, unless the host says the text
    // starts there.
    if (at_start || spans.front().first != 0) return spans;
    return std::nullopt;
  }
  // Without a usable number the whole sentence is needed, so its start must have been found inside
  // the text or be vouched for by `at_start`.
  if (at_start || start != 0) return spans;
  return std::nullopt;
}

std::optional<WordSpan> preceded_by_period(const std::optional<WordSpan>& first, std::string_view text, bool at_start) {
  // An empty span is turned away because the next test reads the byte before its end.
  if (at_start || !first || first->first != 0 || first->second == first->first) return std::nullopt;
  if (text[first->second - 1] != '.') return std::nullopt;
  return first;
}

}  // namespace pelko::layout_fix
