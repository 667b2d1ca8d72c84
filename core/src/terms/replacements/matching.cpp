/*
 * Prepares both sides of a whole-word comparison: the searched form and the window of text it is
 * held against.
 */
#include "terms/replacements/matching.h"

#include "text/segments.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::replacements {

// Keeps only a view, so the text must outlive this object.
Graphemes::Graphemes(std::string_view text)
    : text_(text), bounds_(text::boundaries(text, text::Segmentation::grapheme)) {}

// The length is counted before lower-casing, because windows are cut from text that is not yet
// lower-cased either.
HeardForm heard_form(std::string_view heard) { return {text::lower_case(heard), text::grapheme_count(heard)}; }

bool is_word_grapheme(std::string_view grapheme) {
  return !grapheme.empty() && text::is_alphanumeric(text::first_code_point(grapheme));
}

std::string fold_window(const Graphemes& text, std::size_t index, std::size_t length) {
  return text::lower_case(text.span(index, length));
}

}  // namespace pelko::replacements
