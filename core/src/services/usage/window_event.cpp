/*
 * Builds the report of one counting window from its usage buckets, keyboard counts and breakdown
 * objects. The buckets are read first, so a malformed metric refuses the request before anything
 * is assembled. Whether the window is empty is settled next, and then sections are added only
 * where there is something to put in them. The event is returned even for an empty window, holding
 * at least "build" and "windowSeconds", with "isEmpty" beside it for the caller to act on.
 */
#include "services/usage/window_event.h"

#include <algorithm>
#include <string>

#include "services/usage/usage_counts.h"

namespace pelko::usage {
namespace {

using json::Keys;
using json::Value;

// A breakdown object copied unchanged into `section` under `member`, when it holds anything.
void copy_breakdown(Value& section, std::string_view member, const Keys& window, std::string_view source) {
  const Value* breakdown = window.find(source);
  if (breakdown != nullptr && breakdown->is_object() && !breakdown->empty()) section[std::string(member)] = *breakdown;
}

// "byKind" and "count" of the counted keyboard kinds; null when none was counted.
Value keyboard_section(const Value* by_kind_value) {
  if (by_kind_value == nullptr || !by_kind_value->is_object()) return nullptr;
  const Keys counts(*by_kind_value);
  Value by_kind = Value::object();
  std::int64_t total = 0;
  // Going through the known kinds, not the keys of the request, drops unknown names.
  for (const std::string_view kind : keyboard_kinds) {
    const Value* value = counts.find(kind);
    if (value == nullptr) continue;
    const auto count = json::Unsigned{}.read(*value);
    if (!count || *count < 1) continue;
    // Capped while still unsigned, so a huge count cannot turn negative in the cast.
    const auto capped = static_cast<std::int64_t>(std::min<std::uint64_t>(*count, maximum));
    by_kind[std::string(kind)] = capped;
    // With 3 "layout" and 2 "undone", byKind holds both and the total is 3. Both operands are at
    // most `maximum`, so the addition cannot overflow before it is capped.
    if (kind != "undone") total = std::min(total + capped, maximum);
  }
  // Tests the kinds and not the total: a window with only "undone" events still gets a section,
  // with a count of 0.
  if (by_kind.empty()) return nullptr;
  return {{"byKind", std::move(by_kind)}, {"count", total}};
}

}  // namespace

Value window_event(const Keys& window) {
  const UsageBucket plain = read_bucket(window.find("plainDictation"));
  const UsageBucket translated = read_bucket(window.find("translatedDictation"));
  const UsageBucket secretary = read_bucket(window.find("secretary"));
  const UsageBucket subtitles = read_bucket(window.find("subtitles"));
  const UsageBucket hover = read_bucket(window.find("hover"));
  Value keyboard = keyboard_section(window.find("keyboardByKind"));

  const Value* failures = window.find("dictationFailures");
  // Failures alone make a window worth reporting. The other breakdowns have no say in "isEmpty",
  // though they are still copied into the event.
  const bool has_failures = failures != nullptr && failures->is_object() && !failures->empty();
  // Must be settled before `keyboard` is moved into the event below.
  const bool is_empty = plain.count == 0 && translated.count == 0 && secretary.count == 0 &&
                        subtitles.count == 0 && hover.count == 0 && keyboard.is_null() && !has_failures;

  // A missing "build" refuses the request, even for a window that counted nothing.
  Value event = {{"build", window.required<json::Text>("build")},
                 {"windowSeconds", usage_integer(window.lenient<json::Number>("windowSeconds", 0))}};
  const auto model = window.lenient<json::Text>("model", "");
  if (!model.empty()) event["model"] = model;
  if (plain.count != 0) event["plain"] = bucket_event(plain);
  if (translated.count != 0) event["translate"] = bucket_event(translated);

  // This section hangs on its breakdowns alone, not on the plain or translated counts, so failures
  // are reported even when both buckets are unused.
  Value dictation = Value::object();
  copy_breakdown(dictation, "byLanguage", window, "dictationByLanguage");
  copy_breakdown(dictation, "byPair", window, "dictationByPair");
  copy_breakdown(dictation, "byPreset", window, "dictationByPreset");
  copy_breakdown(dictation, "byMode", window, "dictationByMode");
  copy_breakdown(dictation, "byCompute", window, "dictationByCompute");
  copy_breakdown(dictation, "failed", window, "dictationFailures");
  copy_breakdown(dictation, "failedByLanguage", window, "dictationFailedByLanguage");
  copy_breakdown(dictation, "failedByPreset", window, "dictationFailedByPreset");
  if (!dictation.empty()) event["dictation"] = std::move(dictation);

  // Here the breakdowns live inside the bucket's own section, so they are dropped when its count
  // is 0. Subtitles and hover follow the same rule.
  if (secretary.count != 0) {
    Value section = bucket_event(secretary);
    copy_breakdown(section, "byLanguage", window, "secretaryByLanguage");
    copy_breakdown(section, "byCompute", window, "secretaryByCompute");
    event["secretary"] = std::move(section);
  }
  if (subtitles.count != 0) {
    Value section = bucket_event(subtitles);
    copy_breakdown(section, "byPair", window, "subtitlesByPair");
    event["subtitles"] = std::move(section);
  }
  if (hover.count != 0) {
    Value section = bucket_event(hover);
    copy_breakdown(section, "byPair", window, "hoverByPair");
    event["hover"] = std::move(section);
  }
  if (!keyboard.is_null()) event["keyboard"] = std::move(keyboard);
  return {{"event", std::move(event)}, {"isEmpty", is_empty}};
}

}  // namespace pelko::usage
