#include "interface/credit_layout/layout.h"

#include "text/trim.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::credit_layout {
namespace {

// The stems of the non-affiliation sentence in the three interface languages.
constexpr std::string_view footnote_markers[] = {"affiliated", "аффилирован", "афілійований"};

constexpr std::size_t shortest_label = 2;
constexpr std::size_t longest_label = 48;

std::string_view trimmed(std::string_view text) { return text::trim(text, text::is_white_space); }

std::string_view without_final_stop(std::string_view text) {
  if (text.ends_with('.')) text.remove_suffix(1);
  return text;
}

// Whether a sentence may begin at `offset`: an ASCII capital, an opening bracket, or an uppercase
// letter from U+00C0 on.
bool opens_sentence(std::string_view body, std::size_t offset) {
  if (offset >= body.size()) return false;
  const char c = body[offset];
  if ((c >= 'A' && c <= 'Z') || c == '[') return true;
  const char32_t code_point = text::next_code_point(body, offset);
  return code_point >= 0xC0 && text::is_uppercase(code_point);
}

// A full stop, a space and the start of a sentence end one sentence; the stop and the space
// belong to neither.
std::vector<std::string_view> sentences_of(std::string_view body) {
  std::vector<std::string_view> sentences;
  std::size_t start = 0;
  for (std::size_t i = 0; i + 1 < body.size(); ++i) {
    if (body[i] != '.' || body[i + 1] != ' ' || !opens_sentence(body, i + 2)) continue;
    sentences.push_back(body.substr(start, i - start));
    start = i + 2;
  }
  sentences.push_back(body.substr(start));
  std::vector<std::string_view> kept;
  for (const auto sentence : sentences) {
    const std::string_view text = trimmed(sentence);
    if (!text.empty()) kept.push_back(without_final_stop(text));
  }
  return kept;
}

std::size_t code_point_count(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

Line line_of(std::string_view sentence) {
  const std::size_t colon = sentence.find(':');
  if (colon != std::string_view::npos) {
    const std::string_view label = sentence.substr(0, colon);
    const std::size_t length = code_point_count(label);
    // A colon inside a link (an address's scheme) does not make a label.
    const bool bracketed = label.find_first_of("[]") != std::string_view::npos;
    const bool valued = sentence.size() > colon + 2 && sentence[colon + 1] == ' ';
    if (length >= shortest_label && length <= longest_label && !bracketed && valued) {
      return {std::string(label), std::string(sentence.substr(colon + 2))};
    }
  }
  return {std::nullopt, std::string(sentence)};
}

bool is_footnote(std::string_view sentence) {
  const std::string lowered = text::lower_case(sentence);
  for (const auto marker : footnote_markers) {
    if (lowered.find(marker) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

CreditLayout lay_out_credit(std::string_view markdown) {
  const std::string_view text = trimmed(markdown);
  CreditLayout layout;
  std::string_view body = text;
  if (text.starts_with("**")) {
    const std::size_t close = text.find("**", 2);
    if (close != std::string_view::npos) {
      layout.title = without_final_stop(text.substr(2, close - 2));
      body = trimmed(text.substr(close + 2));
    }
  }
  auto sentences = sentences_of(body);
  if (!sentences.empty() && is_footnote(sentences.back())) {
    layout.footnote = std::string(sentences.back()) + ".";
    sentences.pop_back();
  }
  for (const auto sentence : sentences) layout.lines.push_back(line_of(sentence));
  return layout;
}

}  // namespace pelko::credit_layout
