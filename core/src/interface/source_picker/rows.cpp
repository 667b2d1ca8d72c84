#include "interface/source_picker/rows.h"

#include "json/keys.h"

namespace pelko::source_picker {
namespace {

std::optional<std::string_view> id_of(const json::Value& source) {
  if (!source.is_object()) return std::nullopt;
  const auto found = source.find("id");
  if (found == source.end() || !found->is_string()) return std::nullopt;
  return std::string_view(found->get_ref<const std::string&>());
}

}  // namespace

json::Value picker_rows(const json::Value& request, std::string_view list_key, std::string_view row_kind,
                        std::string_view mode, const SelectedSource& selected,
                        const std::optional<std::string>& meeting_pick) {
  const auto list = json::Keys(request).required<json::Records>(list_key);
  json::Value rows = json::Value::array();
  for (const auto& source : list) {
    const auto id = id_of(source);
    bool checked = false;
    if (id) {
      checked = mode == "meeting" ? meeting_pick == *id : selected.kind == row_kind && selected.id == *id;
    }
    rows.push_back({{"checked", checked}, {"enabled", true}, {"source", source}});
  }
  return rows;
}

}  // namespace pelko::source_picker
