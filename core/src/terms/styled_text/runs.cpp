/*
 * Reads runs of copied rich text from JSON and supplies the measurements and text rules for
 * turning them into paragraphs. decode_styled_blocks passes the array's elements to
 * next_styled_run, so one refused run refuses the whole list. The remaining functions work on
 * decoded values and keep no state: one finds the body size, and join_styled_blocks relies on
 * is_list_line to choose its separators.
 */
#include "terms/styled_text/runs.h"

#include <unordered_map>
#include <utility>

#include <unicode/uchar.h>

#include "json/keys.h"
#include "text/segments.h"
#include "text/trim.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::styled_text {

bool is_list_line(std::string_view line) {
  if (line.starts_with("- ")) return true;
  const std::size_t dot = line.find('.');
  // The size test comes before line[dot + 1], so "1." is turned down without reading past the end.
  // "12. milk" has its dot at 2 and a space at 3, and passes; "3.14" fails because a digit follows
  // the dot.
  if (dot == 0 || dot == line.npos || dot + 1 >= line.size() || line[dot + 1] != ' ') return false;
  for (std::size_t offset = 0; offset < dot;) {
    if (!is_numeric_character(text::next_code_point(line, offset))) return false;
  }
  return true;
}

bool is_numeric_character(char32_t c) {
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_ND_MASK | U_GC_NL_MASK | U_GC_NO_MASK)) != 0;
}

StyledRun next_styled_run(const json::Value& value) {
  if (!value.is_object() || value.empty()) throw json::Refused{};
  const json::Keys fields(value);
  return {fields.required<json::Text>("text"), fields.required<json::Number>("fontSize"),
          fields.lenient<json::Truth>("isBold", false), fields.lenient<json::Truth>("isItalic", false),
          fields.lenient<json::Truth>("isMonospaced", false)};
}

std::vector<StyledRun> decode_styled_blocks(const json::Value* runs) {
  if (runs == nullptr || !runs->is_array()) throw json::Refused{};
  std::vector<StyledRun> decoded;
  decoded.reserve(runs->size());
  for (const auto& run : *runs) decoded.push_back(next_styled_run(run));
  return decoded;
}

double body_font_size_of_runs(std::span<const StyledRun> runs) {
  // Sizes in order of first appearance with their grapheme counts; the map keeps many sizes linear.
  std::vector<std::pair<double, std::size_t>> totals;
  std::unordered_map<double, std::size_t> place;
  for (const auto& run : runs) {
    const std::size_t count = text::grapheme_count(run.text);
    // totals.size() is taken before the new entry is appended, so the stored index is the place
    // that entry will get.
    const auto [found, added] = place.try_emplace(run.font_size, totals.size());
    if (added) {
      totals.emplace_back(run.font_size, count);
    } else {
      totals[found->second].second += count;
    }
  }
  double body = 0.0;
  std::size_t best = 0;
  bool found = false;
  for (const auto& [size, total] : totals) {
    // With 40 graphemes at size 12 and 40 at size 18, the tie goes to 18. `found` admits the first
    // entry even when its texts are empty and its size isn't above 0.
    if (!found || total > best || (total == best && size > body)) {
      body = size;
      best = total;
      found = true;
    }
  }
  return body;
}

std::string join_styled_blocks(std::span<const std::string> blocks) {
  std::string joined;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    // "- a", "- b", "c" become "- a\n- b\n\nc". A block is judged by its beginning alone.
    if (i > 0) joined += is_list_line(blocks[i - 1]) && is_list_line(blocks[i]) ? "\n" : "\n\n";
    joined += blocks[i];
  }
  return joined;
}

std::string_view trim_spaces_keep_line_breaks(std::string_view text) {
  return text::trim(text, [](char32_t c) { return c != U'\n' && c != U'\r' && text::is_white_space(c); });
}

}  // namespace pelko::styled_text
