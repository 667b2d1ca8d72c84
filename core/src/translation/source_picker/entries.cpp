/*
 * Builds the rows of a source picker from the offered applications and microphones, and says for
 * each row whether it is checked. The answer holds two lists of rows and a separate entry for
 * having no microphone. The mode decides where the check mark comes from: in a meeting from the
 * "application" and "microphone" ids of the request, for subtitles from the kind and id under
 * "selected".
 */
#include <optional>
#include <string>
#include <string_view>

#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::source_picker {
namespace {

using json::Keys;
using json::Value;

constexpr std::string_view modes[] = {"meeting", "subtitles"};

struct Selected {
  std::optional<std::string> kind;
  std::optional<std::string> id;
};

std::optional<std::string> text_or_none(const Keys& keys, const char* key) {
  const Value* value = keys.find(key);
  if (value == nullptr) return std::nullopt;
  return json::Text{}.read(*value);
}

Selected read_selected(const Keys& keys) {
  const Value* value = keys.find("selected");
  // A selection that is missing or not an object gives an empty Selected, which matches no row,
  // since an empty optional never equals a value.
  if (value == nullptr || !value->is_object()) return {};
  const Keys selected(*value);
  return {text_or_none(selected, "kind"), text_or_none(selected, "id")};
}

// One row per offered source, echoed whole. In a meeting the source in use is checked; for
// subtitles the one selected source, when it is of the list's kind.
Value picker_rows_with_checked(const Keys& keys, std::string_view mode, const Selected& selected, const char* list_key,
                               std::string_view kind_name, const std::optional<std::string>& meeting_id) {
  Value rows = Value::array();
  for (const Value& source : keys.required<json::Records>(list_key)) {
    std::optional<std::string> id;
    if (source.is_object()) {
      if (const auto found = source.find("id"); found != source.end()) id = json::Text{}.read(*found);
    }
    bool checked = false;
    // A source without an id keeps its row but is not checked, and an empty meeting_id equals no
    // id. For subtitles the kind has to match too, so an application and a microphone that share
    // the id "7" are not both checked.
    if (id && mode == "meeting") checked = meeting_id == *id;
    else if (id) checked = selected.kind == kind_name && selected.id == *id;
    rows.push_back({{"checked", checked}, {"enabled", true}, {"source", source}});
  }
  return rows;
}

Value picker_rows_answer(const Keys& keys) {
  const auto mode = keys.required("mode", json::Enumerator{modes});
  const Selected selected = read_selected(keys);
  const auto microphone = text_or_none(keys, "microphone");
  const auto application = text_or_none(keys, "application");
  Value applications = picker_rows_with_checked(keys, mode, selected, "applications", "application", application);
  Value microphones = picker_rows_with_checked(keys, mode, selected, "microphones", "microphone", microphone);
  const bool microphone_selected = selected.kind == "microphone";
  // In a meeting this entry is checked when no microphone is in use, and it stays enabled. For
  // subtitles it is enabled only while a microphone is selected; with an application selected it
  // is checked and disabled.
  Value no_microphone = mode == "meeting" ? Value{{"checked", !microphone}, {"enabled", true}}
                                          : Value{{"checked", !microphone_selected}, {"enabled", microphone_selected}};
  return {{"applications", std::move(applications)}, {"microphones", std::move(microphones)},
          {"noMicrophone", std::move(no_microphone)}};
}

}  // namespace
}  // namespace pelko::source_picker

extern "C" char* pelko_source_picker_rows(const char* request) {
  return pelko::json::answer_keys(request, pelko::source_picker::picker_rows_answer);
}
