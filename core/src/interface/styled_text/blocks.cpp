#include "interface/styled_text/blocks.h"

#include <unicode/uchar.h>

#include <unordered_map>

#include "json/keys.h"
#include "text/segments.h"
#include "text/utf8.h"

namespace pelko::styled_text {
namespace {

bool is_numeric(char32_t c) {
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_ND_MASK | U_GC_NL_MASK | U_GC_NO_MASK)) != 0;
}

bool flag(const json::Keys& run, std::string_view key) {
  const json::Value* value = run.find(key);
  return value != nullptr && value->is_boolean() && value->get<bool>();
}

}  // namespace

StyledRun next_styled_run(const json::Value& value) {
  const json::Keys run(value);
  return {run.required<json::Text>("text"), run.required<json::Number>("fontSize"), flag(run, "isBold"),
          flag(run, "isItalic"), flag(run, "isMonospaced")};
}

std::vector<StyledRun> decode_styled_blocks(const json::Value& value) {
  if (!value.is_array()) throw json::Refused{};
  std::vector<StyledRun> runs;
  runs.reserve(value.size());
  for (const auto& element : value) runs.push_back(next_styled_run(element));
  return runs;
}

double styled_body_size(std::span<const StyledRun> runs) {
  // Sizes in order of first appearance with their character counts.
  std::vector<std::pair<double, std::size_t>> tally;
  std::unordered_map<double, std::size_t> place;
  for (const auto& run : runs) {
    const std::size_t count = text::grapheme_count(run.text);
    const auto [found, added] = place.try_emplace(run.font_size, tally.size());
    if (added) {
      tally.emplace_back(run.font_size, count);
    } else {
      tally[found->second].second += count;
    }
  }
  double body = 0;
  std::size_t most = 0;
  bool first = true;
  for (const auto& [size, count] : tally) {
    if (first || count > most || (count == most && size > body)) {
      body = size;
      most = count;
      first = false;
    }
  }
  return body;
}

bool is_styled_list_item(std::string_view text) {
  if (text.starts_with("- ")) return true;
  const std::size_t stop = text.find('.');
  if (stop == 0 || stop == std::string_view::npos || stop + 1 >= text.size() || text[stop + 1] != ' ') return false;
  for (std::size_t offset = 0; offset < stop;) {
    if (!is_numeric(text::next_code_point(text, offset))) return false;
  }
  return true;
}

std::string join_styled_blocks(std::span<const std::string> texts) {
  std::string joined;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) joined += is_styled_list_item(texts[i - 1]) && is_styled_list_item(texts[i]) ? "\n" : "\n\n";
    joined += texts[i];
  }
  return joined;
}

}  // namespace pelko::styled_text
