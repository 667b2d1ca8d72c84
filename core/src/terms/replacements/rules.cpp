/*
 * Walks the text once, grapheme by grapheme, and at each place either copies one grapheme or
 * writes the text of the longest matching rule. Both ways go through the same emit step, which
 * updates the output, the last grapheme written and the sentence context together. Word starts and
 * sentence starts are therefore judged by what has been written, not by the input.
 */
#include "terms/replacements/rules.h"

#include <optional>
#include <span>

#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::replacements {
namespace {

bool is_line_break(char32_t c) {
  return (c >= U'\n' && c <= U'\r') || c == U'\u0085' || c == U'\u2028' || c == U'\u2029';
}

bool has_uppercase(std::string_view text) {
  for (std::size_t offset = 0; offset < text.size();) {
    if (text::is_uppercase(text::next_code_point(text, offset))) return true;
  }
  return false;
}

// What the pass has emitted so far, as far as capitalisation cares.
class SentenceContext {
 public:
  // Looks at the first code point only, which is enough for a carriage return and line feed
  // forming one grapheme. Other white space changes nothing, so a sentence end is still remembered
  // after the spaces that follow it.
  void observe_emitted_grapheme(std::string_view grapheme) {
    const char32_t c = text::first_code_point(grapheme);
    if (is_line_break(c)) {
      line_break_after_ = true;
    } else if (!text::is_white_space(c)) {
      last_visible_ = grapheme;
      line_break_after_ = false;
    }
  }

  // True before anything visible has been written, after a line break, or when the last visible
  // grapheme ends a sentence. A closing quote after the full stop becomes the last visible
  // grapheme and makes this false.
  bool at_sentence_start() const {
    return !last_visible_ || line_break_after_ || *last_visible_ == "." || *last_visible_ == "!" ||
           *last_visible_ == "?" || *last_visible_ == "…";
  }

 private:
  std::optional<std::string> last_visible_;
  bool line_break_after_ = false;
};

// The write text with its first grapheme upper-cased (which may lengthen it).
std::string capitalised(std::string_view write) {
  // The text must not be empty, since there would be no first grapheme to take; the caller checks
  // this.
  const std::size_t end = Graphemes(write).at(0).size();
  return text::upper_case(write.substr(0, end)) + std::string(write.substr(end));
}

}  // namespace

ReplacementRequest read_replacement_request(const json::Keys& keys) {
  ReplacementRequest request;
  for (const auto& entry : keys.required<json::Records>("entries")) {
    const json::Keys fields(entry);
    const auto heard = fields.required<json::Text>("heard");
    auto write = fields.required<json::Text>("write");
    // Dropping empty forms keeps every rule at least one grapheme long, which the pass relies on
    // to move forward after a match.
    if (heard.empty()) continue;
    request.rules.push_back({heard_form(heard), std::move(write)});
  }
  request.text = keys.required<json::Text>("text");
  return request;
}

std::string apply_replacement_rules(const std::vector<ReplacementRule>& rules, std::string_view text,
                                    ReplacementPoints* points) {
  const Graphemes input(text);
  const std::span<const ReplacementRule> forms(rules);
  std::string output;
  output.reserve(text.size());
  std::optional<std::string> previous;
  SentenceContext context;
  auto emit = [&](std::string_view grapheme) {
    output.append(grapheme);
    previous = std::string(grapheme);
    context.observe_emitted_grapheme(grapheme);
  };
  auto step = [&](std::size_t consumed, std::size_t written) {
    if (points == nullptr) return;
    // Each entry is a running total, added to the one before; the initial 0 in both lists makes
    // back() valid on the first step.
    points->original.push_back(points->original.back() + consumed);
    points->corrected.push_back(points->corrected.back() + written);
  };

  for (std::size_t i = 0; i < input.size();) {
    // A form can only start where the last written grapheme is not a letter or number, so "art" is
    // not found in "cart".
    const bool inside_word = previous && is_word_grapheme(*previous);
    const auto best = inside_word ? std::nullopt : longest_match(input, i, forms);
    if (!best) {
      emit(input.at(i));
      step(1, 1);
      ++i;
      continue;
    }
    const ReplacementRule& rule = rules[*best];
    // Has to be decided before the rule's text is emitted, because emitting changes the context.
    // At a sentence start "Foo" with the write text "hello" gives "Hello", while "eBook" stays as
    // it is.
    const bool capitalise = text::is_uppercase(text::first_code_point(input.at(i))) && context.at_sentence_start() &&
                            !has_uppercase(rule.write);
    const std::string written = capitalise && !rule.write.empty() ? capitalised(rule.write) : rule.write;
    // Cut after capitalising, because upper-casing can add graphemes ("ß" becomes "SS") and the
    // recorded step must count what was really written.
    const Graphemes pieces(written);
    for (std::size_t g = 0; g < pieces.size(); ++g) emit(pieces.at(g));
    step(rule.heard.length, pieces.size());
    i += rule.heard.length;
  }
  return output;
}

}  // namespace pelko::replacements
