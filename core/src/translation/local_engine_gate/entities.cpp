#include "translation/local_engine_gate/entities.h"

#include <cstddef>
#include <iterator>
#include <map>
#include <optional>
#include <unordered_set>
#include <vector>

#include <unicode/uchar.h>

#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::local_engine_gate {
namespace {

// A match as its byte span in the original.
struct Span {
  std::size_t start;
  std::size_t end;
};

bool is_digit(char32_t c) { return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER; }

// A Unicode word character: a letter or other alphabetic, a mark, a decimal digit, a connector.
bool is_word(char32_t c) {
  const auto type = u_charType(static_cast<UChar32>(c));
  return text::is_alphabetic(c) || type == U_DECIMAL_DIGIT_NUMBER || type == U_NON_SPACING_MARK ||
         type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK || type == U_CONNECTOR_PUNCTUATION ||
         c == 0x200C || c == 0x200D;
}

bool is_capital(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= U'А' && c <= U'Я') || c == U'Ё'; }

// The code point at a byte offset, or none at the end.
std::optional<char32_t> at(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return std::nullopt;
  return text::first_code_point(text.substr(offset));
}

std::size_t after(std::string_view text, std::size_t offset) {
  text::next_code_point(text, offset);
  return offset;
}

// The end of the longest run from `offset` of characters that `accept` takes.
template <class Accept>
std::size_t run_end(std::string_view text, std::size_t offset, Accept accept) {
  while (const auto c = at(text, offset)) {
    if (!accept(*c)) break;
    offset = after(text, offset);
  }
  return offset;
}

bool word_before(std::string_view text, std::size_t offset) {
  if (offset == 0) return false;
  return is_word(text::previous_code_point(text, offset));
}

// What a matcher finds at `i`: a match and its end, or no match and the next start worth trying.
struct Found {
  bool matched;
  std::size_t end;
};

using Matcher = Found (*)(std::string_view, std::size_t);

// A matcher for a pattern whose failure at `i` says nothing about later starts.
template <std::optional<std::size_t> (*match_at)(std::string_view, std::size_t)>
Found one_start(std::string_view text, std::size_t i) {
  if (const auto end = match_at(text, i)) return {true, *end};
  return {false, after(text, i)};
}

// Every start inside the run before an at sign shares that run's fate, so a failed start skips it.
Found email_at(std::string_view text, std::size_t i) {
  const auto local = [](char32_t c) { return is_word(c) || c == '.' || c == '+' || c == '-'; };
  const auto host = [](char32_t c) { return is_word(c) || c == '-'; };
  const auto domain = [](char32_t c) { return is_word(c) || c == '.' || c == '-'; };
  const std::size_t at_sign = run_end(text, i, local);
  const Found failed{false, at_sign > i ? at_sign : after(text, i)};
  if (at_sign == i || at(text, at_sign) != U'@') return failed;
  const std::size_t dot = run_end(text, at_sign + 1, host);
  if (dot == at_sign + 1 || at(text, dot) != U'.') return failed;
  const std::size_t end = run_end(text, dot + 1, domain);
  if (end == dot + 1) return failed;
  return {true, end};
}

std::optional<std::size_t> address_at(std::string_view text, std::size_t i) {
  std::string_view rest = text.substr(i);
  std::size_t scheme = 0;
  if (rest.starts_with("https://")) scheme = 8;
  else if (rest.starts_with("http://")) scheme = 7;
  else return std::nullopt;
  const std::size_t end = run_end(text, i + scheme, [](char32_t c) { return !text::is_white_space(c); });
  if (end == i + scheme) return std::nullopt;
  return end;
}

std::optional<std::size_t> handle_at(std::string_view text, std::size_t i) {
  if (at(text, i) != U'@') return std::nullopt;
  const std::size_t end = run_end(text, i + 1, is_word);
  if (end == i + 1) return std::nullopt;
  return end;
}

std::optional<std::size_t> capitals_at(std::string_view text, std::size_t i) {
  if (word_before(text, i)) return std::nullopt;
  std::size_t end = i, count = 0;
  while (const auto c = at(text, end)) {
    if (!is_capital(*c)) break;
    end = after(text, end);
    ++count;
  }
  if (count < 3) return std::nullopt;
  if (const auto next = at(text, end); next && is_word(*next)) return std::nullopt;
  return end;
}

// A digit, or a run of digits, commas and full stops that begins and ends with a digit, with an
// optional dollar sign before it.
std::optional<std::size_t> number_at(std::string_view text, std::size_t i) {
  std::size_t first = i;
  if (at(text, i) == U'$') first = i + 1;
  const auto digit = at(text, first);
  if (!digit || !is_digit(*digit)) return std::nullopt;
  std::size_t end = after(text, first);
  for (std::size_t offset = end; const auto c = at(text, offset);) {
    if (!is_digit(*c) && *c != ',' && *c != '.') break;
    offset = after(text, offset);
    if (is_digit(*c)) end = offset;
  }
  return end;
}

// The matches of one pattern from left to right, each search resuming after the previous match.
std::vector<Span> matches(std::string_view text, Matcher matcher) {
  std::vector<Span> found;
  std::size_t i = 0;
  while (i < text.size()) {
    const Found next = matcher(text, i);
    if (next.matched) found.push_back({i, next.end});
    i = next.end;
  }
  return found;
}

// Accepted spans never overlap one another, so only the last one starting before `span` ends can.
bool overlaps(const std::map<std::size_t, std::size_t>& accepted, Span span) {
  auto next = accepted.lower_bound(span.end);
  if (next == accepted.begin()) return false;
  return std::prev(next)->second > span.start;
}

}  // namespace

bool entities_preserved(std::string_view original, std::string_view generated) {
  std::map<std::size_t, std::size_t> accepted;  // start to end
  std::unordered_set<std::string_view> kept;     // entity texts found in the generated text
  for (const Matcher matcher : {&email_at, &one_start<address_at>, &one_start<handle_at>, &one_start<capitals_at>,
                                &one_start<number_at>}) {
    for (const Span span : matches(original, matcher)) {
      if (overlaps(accepted, span)) continue;
      const std::string_view entity = original.substr(span.start, span.end - span.start);
      if (!kept.contains(entity)) {
        if (generated.find(entity) == std::string_view::npos) return false;
        kept.insert(entity);
      }
      accepted.emplace(span.start, span.end);
    }
  }
  return true;
}

bool contains_control_marker(std::string_view text) {
  for (const std::string_view marker : {"<think", "<start_of_turn>", "<end_of_turn>", "<|im_start|>", "<|im_end|>"}) {
    if (text.find(marker) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace pelko::local_engine_gate
