#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelko::replacements {

// A text cut into extended grapheme clusters; every position of the word matching counts them.
class Graphemes {
 public:
  explicit Graphemes(std::string_view text);

  std::size_t size() const { return bounds_.size() - 1; }
  std::string_view at(std::size_t index) const { return span(index, 1); }
  // `count` graphemes from `index` as one text.
  std::string_view span(std::size_t index, std::size_t count) const {
    return text_.substr(bounds_[index], bounds_[index + count] - bounds_[index]);
  }

 private:
  std::string_view text_;
  std::vector<std::size_t> bounds_;
};

// A form searched for as a whole word, letter case aside.
struct HeardForm {
  std::string folded;   // fully lower-cased
  std::size_t length;   // graphemes of the form as given, at least 1
};

HeardForm heard_form(std::string_view heard);

// Whether the first code point of a grapheme is a letter or a number; a match may neither start
// right after nor end right before one.
bool is_word_grapheme(std::string_view grapheme);

// `length` graphemes from `index`, fully lower-cased.
std::string fold_window(const Graphemes& text, std::size_t index, std::size_t length);

// The best form that matches the text at grapheme `index` and ends at a word end: the longest,
// and of equally long ones the first. Each element of `forms` carries its form as `heard`. The
// caller judges the word start, which depends on what it has emitted before.
template <class Form>
std::optional<std::size_t> longest_match(const Graphemes& text, std::size_t index, std::span<const Form> forms) {
  // Forms of one length share their lower-cased window.
  std::vector<std::pair<std::size_t, std::string>> windows;
  std::optional<std::size_t> best;
  for (std::size_t f = 0; f < forms.size(); ++f) {
    const HeardForm& form = forms[f].heard;
    const std::size_t k = form.length;
    if (k > text.size() - index) continue;
    if (best && k <= forms[*best].heard.length) continue;
    auto window = windows.begin();
    while (window != windows.end() && window->first != k) ++window;
    if (window == windows.end()) window = windows.emplace(windows.end(), k, fold_window(text, index, k));
    if (window->second != form.folded) continue;
    if (index + k < text.size() && is_word_grapheme(text.at(index + k))) continue;
    best = f;
  }
  return best;
}

}  // namespace pelko::replacements
