#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "json/value.h"

namespace pelko::source_picker {

// The source the user selected: its kind ("microphone" or "application") and id, each possibly
// absent.
struct SelectedSource {
  std::optional<std::string> kind;
  std::optional<std::string> id;
};

// One row per element of the list under `list_key` of `request`, in order: {"checked",
// "enabled", "source"}. In the mode "meeting" a row is checked when its id is the meeting's pick
// for this kind; in any other mode when the selected source is of `row_kind` with that id.
// Refuses a request whose list key is missing or not an array.
json::Value picker_rows(const json::Value& request, std::string_view list_key, std::string_view row_kind,
                        std::string_view mode, const SelectedSource& selected,
                        const std::optional<std::string>& meeting_pick);

}  // namespace pelko::source_picker
