/*
 * Reduces loose JSON values to a clean list of language codes and fits single values or directions
 * to such a list. The other two functions rely on normalize_translation_languages never returning
 * an empty list.
 */
#include "translation/translation_languages/languages.h"

#include <algorithm>

#include "translation/languages/language_codes.h"

namespace pelko::translation_languages {

using json::Value;

std::vector<std::string> normalize_translation_languages(std::span<const Value> values) {
  std::vector<std::string> languages;
  // Walking the canonical codes rather than the input gives the order, drops repeats and ignores
  // unsupported texts and values that are not strings, all in one pass.
  for (const std::string_view code : languages::canonical_order) {
    const bool chosen = std::any_of(values.begin(), values.end(), [&](const Value& value) {
      return value.is_string() && value.get_ref<const std::string&>() == code;
    });
    if (chosen) languages.emplace_back(code);
  }
  if (languages.empty()) languages.emplace_back("en");
  return languages;
}

std::string language_in_list_or_first(const Value* value, const std::vector<std::string>& languages) {
  if (value != nullptr && value->is_string()) {
    const auto& text = value->get_ref<const std::string&>();
    if (std::find(languages.begin(), languages.end(), text) != languages.end()) return text;
  }
  // The list must not be empty, as front() on an empty vector is undefined.
  return languages.front();
}

Value fit_direction_to_languages(const Value* direction, const std::vector<std::string>& languages) {
  // An absent direction or end gives null, which the caller turns into the list's first language.
  const auto end = [&](const char* key) -> const Value* {
    if (direction == nullptr || !direction->is_object()) return nullptr;
    const auto found = direction->find(key);
    return found == direction->end() ? nullptr : &*found;
  };
  return {{"from", language_in_list_or_first(end("from"), languages)},
          {"to", language_in_list_or_first(end("to"), languages)}};
}

}  // namespace pelko::translation_languages
