#include "dictation/live_text/confirmed_length.h"

#include <unicode/uchar.h>

#include "text/trim.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::live_text {
namespace {

bool is_punctuation(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_P_MASK) != 0; }

// Walks the words of a text one by one, with their byte positions.
class Words {
 public:
  explicit Words(std::string_view text) : text_(text) {}

  // The next word, or an empty view when none is left.
  std::string_view next() {
    skip_while(true);
    const std::size_t begin = offset_;
    skip_while(false);
    return text_.substr(begin, offset_ - begin);
  }

  // The byte offset just after the last word taken.
  std::size_t offset() const { return offset_; }

 private:
  void skip_while(bool white_space) {
    while (offset_ < text_.size()) {
      std::size_t after = offset_;
      if (text::is_white_space(text::next_code_point(text_, after)) != white_space) return;
      offset_ = after;
    }
  }

  std::string_view text_;
  std::size_t offset_ = 0;
};

}  // namespace

std::string live_word_key(std::string_view word) {
  return text::lower_case(text::trim(word, is_punctuation));
}

std::uint64_t confirmed_length(std::string_view previous, std::string_view current) {
  Words previous_words(previous);
  Words current_words(current);
  std::uint64_t length = 0;
  while (true) {
    const std::string_view a = previous_words.next();
    const std::string_view b = current_words.next();
    if (a.empty() || b.empty() || live_word_key(a) != live_word_key(b)) return length;
    length = current_words.offset();
  }
}

}  // namespace pelko::live_text
