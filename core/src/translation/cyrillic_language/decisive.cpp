/*
 * Lower-cases the text, so capitals count too, and scans it for letters that mark one of two
 * languages.
 */
#include "translation/cyrillic_language/decisive.h"

#include <string>

#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::cyrillic_language {

std::optional<std::string_view> decisive_cyrillic_language(std::string_view text) {
  const std::string lowered = text::lower_case(text);
  bool russian = false, ukrainian = false;
  for (std::size_t offset = 0; offset < lowered.size();) {
    switch (text::next_code_point(lowered, offset)) {
      case U'ы': case U'э': case U'ё':
        russian = true;
        break;
      case U'є': case U'і': case U'ї': case U'ґ':
        ukrainian = true;
        break;
      default:
        break;
    }
  }
  // Equal flags mean that neither or both languages left a mark: "мир" has no marking letter, "эї"
  // has one of each.
  if (russian == ukrainian) return std::nullopt;
  return russian ? "ru" : "uk";
}

}  // namespace pelko::cyrillic_language
