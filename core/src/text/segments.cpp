#include "text/segments.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "text/utf8.h"

namespace pelko::text {
namespace {

std::unique_ptr<icu::BreakIterator> create(Segmentation segmentation) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale& root = icu::Locale::getRoot();
  std::unique_ptr<icu::BreakIterator> iterator;
  switch (segmentation) {
    case Segmentation::grapheme: iterator.reset(icu::BreakIterator::createCharacterInstance(root, status)); break;
    case Segmentation::word: iterator.reset(icu::BreakIterator::createWordInstance(root, status)); break;
    case Segmentation::sentence: iterator.reset(icu::BreakIterator::createSentenceInstance(root, status)); break;
  }
  if (U_FAILURE(status) || !iterator) throw std::runtime_error("no break iterator");
  return iterator;
}

// A break iterator over one text. Building an iterator loads its rules, which costs far more
// than segmenting a short text, so each thread keeps one of each kind and hands it to one
// Segmenter at a time.
class Segmenter {
 public:
  Segmenter(std::string_view text, Segmentation segmentation)
      : iterator_(iterator_for(segmentation)), utext_(nullptr, utext_close) {
    UErrorCode status = U_ZERO_ERROR;
    utext_.reset(utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status));
    if (U_FAILURE(status)) throw std::runtime_error("no text for the break iterator");
    iterator_.setText(utext_.get(), status);
    if (U_FAILURE(status)) throw std::runtime_error("break iterator refused the text");
  }

  std::size_t next() { return boundary(iterator_.next()); }
  std::size_t previous() { return boundary(iterator_.previous()); }
  std::size_t following(std::size_t position) { return boundary(iterator_.following(static_cast<int32_t>(position))); }
  std::size_t preceding(std::size_t position) { return boundary(iterator_.preceding(static_cast<int32_t>(position))); }

  static constexpr std::size_t done = static_cast<std::size_t>(-1);

 private:
  icu::BreakIterator& iterator_;
  std::unique_ptr<UText, UText* (*)(UText*)> utext_;

  static std::size_t boundary(int32_t value) {
    return value == icu::BreakIterator::DONE ? done : static_cast<std::size_t>(value);
  }

  static icu::BreakIterator& iterator_for(Segmentation segmentation) {
    thread_local std::unique_ptr<icu::BreakIterator> iterators[3];
    auto& iterator = iterators[static_cast<int>(segmentation)];
    if (!iterator) iterator = create(segmentation);
    return *iterator;
  }
};

// Characters that form a grapheme of their own next to each other: Latin and Cyrillic letters,
// digits, punctuation and controls, none of them extending, joining or prepended. Between two
// of them lies a boundary, but for carriage return before line feed.
bool stands_alone(char32_t c) {
  return c < 0x300 || (c >= 0x400 && c <= 0x482) || (c >= 0x48A && c <= 0x52F);
}

// Walks grapheme boundaries, deciding the common pairs of characters itself and asking the break
// iterator only about the rest.
class GraphemeWalker {
 public:
  explicit GraphemeWalker(std::string_view text) : text_(text) {}

  // The boundary after the one at `start` (below the text's size).
  std::size_t next(std::size_t start) {
    std::size_t after = start;
    const char32_t c = next_code_point(text_, after);
    if (after == text_.size()) return after;
    std::size_t ahead = after;
    const char32_t d = next_code_point(text_, ahead);
    if (stands_alone(c) && stands_alone(d) && !(c == U'\r' && d == U'\n')) return after;
    if (!segmenter_) segmenter_.emplace(text_, Segmentation::grapheme);
    return segmenter_->following(start);
  }

 private:
  std::string_view text_;
  std::optional<Segmenter> segmenter_;
};

// A position at or before `position` where a sentence certainly begins: after a paragraph
// separator, or where an upper-case letter follows a full stop, "!" or "?" and spaces. The break
// iterator finds a boundary only by reading from the start of the text, so it starts there.
std::size_t certain_sentence_start(std::string_view text, std::size_t position) {
  const auto property = [](char32_t c) { return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_SENTENCE_BREAK); };
  while (position > 0) {
    std::size_t before = position;
    const int32_t previous = property(previous_code_point(text, before));
    if (previous == U_SB_LF || previous == U_SB_SEP || (previous == U_SB_CR && text[position] != '\n')) {
      return position;
    }
    if (previous == U_SB_SP) {
      std::size_t at = position;
      if (property(next_code_point(text, at)) == U_SB_UPPER) {
        std::size_t terminator = before;
        int32_t kind = previous;
        while (terminator > 0 && kind == U_SB_SP) kind = property(previous_code_point(text, terminator));
        if (kind == U_SB_ATERM || kind == U_SB_STERM) return position;
      }
    }
    position = before;
  }
  return 0;
}

}  // namespace

std::vector<std::size_t> boundaries(std::string_view text, Segmentation segmentation) {
  std::vector<std::size_t> offsets{0};
  if (text.empty()) return offsets;
  Segmenter segmenter(text, segmentation);
  for (std::size_t boundary = segmenter.next(); boundary != Segmenter::done; boundary = segmenter.next()) {
    offsets.push_back(boundary);
  }
  return offsets;
}

Span sentence_around(std::string_view text, std::size_t position) {
  const std::size_t base = certain_sentence_start(text, position);
  Segmenter segmenter(text.substr(base), Segmentation::sentence);
  const std::size_t end = segmenter.following(position - base);
  return {base + segmenter.previous(), base + end};
}

std::optional<Span> word_at_or_before(std::string_view text, std::size_t position,
                                      const std::function<bool(std::string_view)>& is_word) {
  Segmenter segmenter(text, Segmentation::word);
  Span span{0, segmenter.following(position)};
  for (span.start = segmenter.previous(); span.start != Segmenter::done; span.start = segmenter.previous()) {
    if (is_word(text.substr(span.start, span.end - span.start))) return span;
    span.end = span.start;
  }
  return std::nullopt;
}

std::size_t grapheme_count(std::string_view text) {
  GraphemeWalker walker(text);
  std::size_t count = 0;
  for (std::size_t start = 0; start < text.size(); start = walker.next(start)) ++count;
  return count;
}

std::size_t grapheme_start(std::string_view text, std::size_t index) {
  GraphemeWalker walker(text);
  std::size_t start = 0;
  for (std::size_t passed = 0; passed < index && start < text.size(); ++passed) {
    const std::size_t next = walker.next(start);
    if (next == text.size()) break;
    start = next;
  }
  return start;
}

GraphemePrefix grapheme_prefix(std::string_view text, std::size_t count) {
  GraphemeWalker walker(text);
  GraphemePrefix prefix{0, 0};
  while (prefix.graphemes < count && prefix.end < text.size()) {
    prefix.end = walker.next(prefix.end);
    ++prefix.graphemes;
  }
  return prefix;
}

}  // namespace pelko::text
