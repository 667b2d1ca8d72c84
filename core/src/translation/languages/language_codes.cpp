/*
 * Looks up language codes by exact comparison and turns lists of them into JSON.
 */
#include "translation/languages/language_codes.h"

#include <algorithm>

namespace pelko::languages {

bool is_supported_language(std::string_view text) {
  return std::find(canonical_order.begin(), canonical_order.end(), text) != canonical_order.end();
}

std::string_view short_code(std::string_view language) {
  if (language == "en") return "EN";
  if (language == "ru") return "RU";
  // The badge is not simply the code in capitals: "uk" becomes "UA".
  if (language == "uk") return "UA";
  // Regional forms such as "en-US" end here too.
  return "\u2014";
}

json::Value texts_to_json_array(std::span<const std::string_view> texts) {
  json::Value array = json::Value::array();
  for (const std::string_view text : texts) array.push_back(text);
  return array;
}

}  // namespace pelko::languages
