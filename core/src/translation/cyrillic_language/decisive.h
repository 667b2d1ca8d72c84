#pragma once

#include <optional>
#include <string_view>

namespace pelko::cyrillic_language {

// "ru" or "uk" when the text holds letters of one of the two languages alone and none of the
// other's; none otherwise.
std::optional<std::string_view> decisive_cyrillic_language(std::string_view text);

}  // namespace pelko::cyrillic_language
