#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "json/value.h"

namespace pelko::layout_fix {


// Replace the text from byte `start` to its end; offsets and length go out in UTF-16 units.
json::Value replace_answer(std::string_view text, std::size_t start, std::string replacement,
                           const std::optional<std::string>& switch_to, std::size_t words_changed);

json::Value keep_answer();

}  // namespace pelko::layout_fix
