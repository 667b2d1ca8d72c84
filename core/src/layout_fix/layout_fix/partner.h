#pragma once

#include <optional>
#include <string>
#include <vector>

#include "json/value.h"
#include "layout_fix/layout_fix/layout.h"

namespace pelko::layout_fix {

// The layout to switch to when a word typed in the active language belongs to the other script.
const DecodedLayout* choose_partner_layout(std::uint8_t active_language, const std::vector<DecodedLayout>& layouts,
                                           const std::vector<std::string>& pairs,
                                           const std::optional<std::string>& preferred_cyrillic,
                                           const std::optional<std::string>& ascii_capable_layout_id);

json::Value partner_layout(const json::Value& request);

}  // namespace pelko::layout_fix
