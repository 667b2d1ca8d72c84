#include "layout_fix/layout_fix/language.h"

namespace pelko::layout_fix {

std::optional<std::uint8_t> language_from_code(std::string_view code) {
  const std::string_view head = code.substr(0, code.find('-'));
  for (std::uint8_t language = 0; language < language_count; ++language) {
    if (head == language_codes[language]) return language;
  }
  return std::nullopt;
}

}  // namespace pelko::layout_fix
