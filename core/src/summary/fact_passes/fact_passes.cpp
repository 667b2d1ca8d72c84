/*
 * Holds the text handling shared by the passes that send numbered facts to a model and read back
 * one line per fact. fact_listing builds the numbered message; for an answer, for_each_answer_line
 * yields the lines and take_fact_number cuts the leading number off each, which then indexes the
 * slots made by null_slots.
 */
#include "summary/fact_passes/fact_passes.h"

#include "json/keys.h"
#include "summary/transcript_chunks/transcript_lines.h"
#include "text/trim.h"
#include "text/unicode.h"

namespace pelko::summary {

std::string format_fact_block(std::size_t number, const json::Value& fact, bool with_kind) {
  const json::Keys keys(fact);
  std::string block = "Fact " + std::to_string(number);
  if (with_kind) block += " (" + keys.required<json::Text>("kind") + ")";
  block += ": " + keys.required<json::Text>("text") + "\n  Lines:";
  const auto* lines = keys.find("lines");
  if (lines == nullptr) throw json::Refused{};
  for (const auto& line : read_transcript_lines(*lines)) {
    block += "\n   [" + line_tag(line.channel, line.speaker) + "] " + line.text;
  }
  return block;
}

std::string fact_listing(const json::Value* facts, bool with_kind) {
  if (facts == nullptr || !facts->is_array()) throw json::Refused{};
  std::string listing;
  // Numbering starts at 0, so a number in the answer is directly the index of its fact.
  for (std::size_t i = 0; i < facts->size(); ++i) {
    if (i > 0) listing += "\n\n";
    listing += format_fact_block(i, (*facts)[i], with_kind);
  }
  return listing;
}

void for_each_answer_line(std::string_view answer, bool trim_end, const std::function<void(std::string_view)>& visit) {
  std::size_t from = 0;
  // The bound includes the size itself, so an empty answer, or one ending in a line break, still
  // yields a last empty line. The step to end + 1 then passes the size and ends the loop.
  while (from <= answer.size()) {
    auto end = answer.find('\n', from);
    const bool last = end == std::string_view::npos;
    if (last) end = answer.size();
    std::string_view line = answer.substr(from, end - from);
    if (!last && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (trim_end) {
      line = text::trim(line, text::is_white_space);
    } else {
      // Only the start of the trimmed view is used: its distance from the line's start is the
      // number of leading bytes to cut.
      const auto kept = text::trim(line, text::is_white_space);
      line = line.substr(static_cast<std::size_t>(kept.data() - line.data()));
    }
    visit(line);
    from = end + 1;
  }
}

std::optional<std::uint64_t> take_fact_number(std::string_view& line) {
  std::size_t length = 0;
  std::uint64_t number = 0;
  bool overflow = false;
  while (length < line.size() && line[length] >= '0' && line[length] <= '9') {
    const auto digit = static_cast<std::uint64_t>(line[length] - '0');
    // Tested before multiplying, because unsigned arithmetic wraps silently. 18446744073709551615
    // still passes, while the same number ending in 6 is refused and the line is left untouched.
    if (number > (UINT64_MAX - digit) / 10) overflow = true;
    number = number * 10 + digit;
    ++length;
  }
  if (length == 0 || overflow) return std::nullopt;
  line.remove_prefix(length);
  return number;
}

std::size_t skip_separators(std::string_view line) {
  const auto end = line.find_first_not_of(std::string_view("\t\n\f\r )-.:="));
  return end == std::string_view::npos ? line.size() : end;
}

json::Value null_slots(std::size_t count) {
  json::Value slots(json::Value::value_t::array);
  slots.get_ref<json::Value::array_t&>().resize(count);
  return slots;
}

bool is_letter(char32_t c) { return text::is_alphabetic(c); }
bool is_letter_or_digit(char32_t c) { return text::is_alphanumeric(c); }

}  // namespace pelko::summary
