/*
 * Derives the kind of a history item from its source name and merges items into one list,
 * optionally keeping a single kind. The exported functions at the end pass the answer functions to
 * the json entry helpers, and no state is kept between calls. The texts returned by
 * kind_of_source, the `kinds` list and the "kind" values compared by the merge filter must agree
 * in spelling, since they are matched as plain text.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "json/entry.h"
#include "pelko_core.h"
#include "translation/languages/language_codes.h"

namespace pelko::history_timeline {
namespace {

using json::Keys;
using json::Value;

constexpr std::string_view kinds[] = {"meeting", "dictation", "subtitles"};

Value constants_answer() {
  return {{"kinds", languages::texts_to_json_array(kinds)}, {"titlePrefix", "history.kind."}};
}

// Secretary sessions are dictations; every source the list does not name is a subtitle transcript.
std::string_view kind_of_source(std::string_view source_name) {
  if (source_name == "history.source.dictation" || source_name == "history.source.secretary") return "dictation";
  if (source_name == "history.source.meeting") return "meeting";
  return "subtitles";
}

Value item_kind_answer(const Keys& keys) {
  return {{"kind", kind_of_source(keys.required<json::Text>("sourceName"))}};
}

// An item that is no object, or whose "kind" is missing or not a text, matches no filter; it stays
// in the list only when no filter is given.
bool has_kind(const Value& item, const std::string& kind) {
  if (!item.is_object()) return false;
  const auto found = item.find("kind");
  return found != item.end() && found->is_string() && found->get_ref<const std::string&>() == kind;
}

// An item without a numeric start time counts as 0, so it sorts behind those with positive times
// and does not cause a refusal.
double started_at(const Value& item) {
  if (!item.is_object()) return 0;
  const auto found = item.find("startedAt");
  return found != item.end() && found->is_number() ? found->get<double>() : 0;
}

// Newest first; items that started together keep the caller's order.
Value merged_answer(const Keys& keys) {
  const auto items = keys.required<json::Records>("items");
  const auto filter = keys.optional<json::Text>("filter");
  // The pointers spare the sort from moving whole JSON values, so `items` must stay alive and
  // unchanged until the list is built.
  std::vector<std::pair<double, const Value*>> kept;
  for (const auto& item : items) {
    if (!filter || has_kind(item, *filter)) kept.emplace_back(started_at(item), &item);
  }
  std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  Value list = Value::array();
  for (const auto& [time, item] : kept) list.push_back(*item);
  return {{"items", std::move(list)}};
}

}  // namespace
}  // namespace pelko::history_timeline

extern "C" {

char* pelko_history_constants(const char*) {
  return pelko::json::answer_constant(pelko::history_timeline::constants_answer);
}

char* pelko_history_item_kind(const char* request) {
  return pelko::json::answer_keys(request, pelko::history_timeline::item_kind_answer);
}

char* pelko_history_merged(const char* request) {
  return pelko::json::answer_keys(request, pelko::history_timeline::merged_answer);
}

}
