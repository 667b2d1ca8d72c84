/*
 * Chooses a meeting's title from three sources in a fixed order: a detected title, the first
 * suitable transcript line, and the application's name with the date. A source that yields nothing
 * passes control to the next, and the last one needs no usable input. The lines are ordered by the
 * timeline's comparison but not decoded first, so the helpers check the kinds they read
 * themselves.
 */
#include <algorithm>

#include "json/entry.h"
#include "meetings/meeting_flow/meeting_flow.h"
#include "meetings/meeting_title/title.h"
#include "pelko_core.h"

namespace pelko::meetings {
namespace {

using json::Keys;
using json::Value;

constexpr std::size_t longest_detected_title = 120;
constexpr double latest_title_line_start = 120.0;
constexpr std::string_view fallback_separator = " \u2014 ";

// A key that may be absent or null, else must be of the kind.
const Value* present(const Keys& keys, std::string_view key, bool (Value::*is_kind)() const noexcept) {
  const auto* value = keys.find(key);
  if (value == nullptr || value->is_null()) return nullptr;
  if (!(value->*is_kind)()) throw json::Refused{};
  return value;
}

std::optional<std::string> line_title(const Value& line) {
  const auto start = line.find("startOffset");
  // A start of exactly 120 still qualifies, and a line without a numeric start is not ruled out by
  // this test.
  if (start != line.end() && start->is_number() && start->get<double>() > latest_title_line_start) return std::nullopt;
  const auto original = line.find("originalText");
  if (original == line.end() || !original->is_string()) return std::nullopt;
  // Tidying comes before the address checks, so they see the same text the title is made from.
  const auto tidied = tidy_whitespace(original->get_ref<const std::string&>());
  // An e-mail address always holds the at sign.
  if (!tidied || tidied->find('@') != std::string::npos || mentions_address(*tidied)) return std::nullopt;
  return sentence_title(*tidied);
}

std::string tidied_text_or_empty(const Value* value) {
  if (value == nullptr || !value->is_string()) return "";
  return tidy_whitespace(value->get_ref<const std::string&>()).value_or("");
}

Value title_answer(const Keys& keys) {
  if (const auto* detected = present(keys, "detectedTitle", &Value::is_string)) {
    // When tidying leaves nothing, the lines get their turn. The length limit here applies to a
    // detected title alone.
    if (const auto tidied = tidy_whitespace(detected->get_ref<const std::string&>())) {
      return {{"title", shorten_to_graphemes(*tidied, longest_detected_title)}};
    }
  }
  if (const auto* lines = present(keys, "lines", &Value::is_array)) {
    // Sorting pointers avoids copying the lines; they stay valid because the array is not changed
    // meanwhile.
    std::vector<const Value*> ordered;
    for (const auto& line : *lines) ordered.push_back(&line);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Value* a, const Value* b) { return compare_timeline_lines(*a, *b); });
    for (const auto* line : ordered) {
      if (auto title = line_title(*line)) return {{"title", *title}};
    }
  }
  std::string name = tidied_text_or_empty(present(keys, "applicationDisplayName", &Value::is_string));
  // Read with `find`, not `present`: a wrong kind is ignored here, whereas a wrong kind of
  // `applicationDisplayName` refuses the request.
  if (name.empty()) name = tidied_text_or_empty(keys.find("localizedApplicationName"));
  const auto* date = keys.find("date");
  const std::string date_text = date != nullptr && date->is_string() ? date->get<std::string>() : "";
  // The separator is written even if the name or the date is empty, so the title itself never is.
  return {{"title", name + std::string(fallback_separator) + date_text}};
}

}  // namespace
}  // namespace pelko::meetings

extern "C" {

char* pelko_meeting_title(const char* request) {
  return pelko::json::answer_keys(request, pelko::meetings::title_answer);
}

}
