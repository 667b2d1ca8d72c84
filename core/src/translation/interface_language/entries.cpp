/*
 * Chooses the interface language: the user's choice first, then the preferred tags in order, then
 * the fallback. Both sources of tags go through the same matching, so a regional tag works in
 * either place.
 */
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "json/entry.h"
#include "pelko_core.h"
#include "text/unicode.h"
#include "translation/languages/language_codes.h"

namespace pelko::interface_language {
namespace {

using json::Keys;
using json::Value;

constexpr std::array<std::string_view, 7> interface_languages = {"uk", "en", "ru", "de", "es", "fr", "it"};
constexpr std::string_view fallback = "en";

// The interface language a tag names by its primary part, lower-cased; region and script ignored.
std::optional<std::string_view> matching_language(std::string_view tag) {
  // With no separator the whole tag is kept. "uk-UA" and "UK_ua" both become "uk".
  const std::string primary = text::lower_case(tag.substr(0, tag.find_first_of("-_")));
  const auto found = std::find(interface_languages.begin(), interface_languages.end(), primary);
  if (found == interface_languages.end()) return std::nullopt;
  // Returns the element of the constant array, not `primary`: a view of that local string would
  // dangle after the return.
  return *found;
}

Value languages_answer() {
  return {{"fallback", fallback}, {"languages", languages::texts_to_json_array(interface_languages)}};
}

Value language_answer(const Keys& keys) {
  const auto chosen = keys.optional<json::Text>("chosen");
  keys.optional<json::Text>("platform");  // accepted, not used for the choice
  if (chosen) {
    // A choice that matches no interface language is not an error; the search moves on to the
    // preferred tags.
    if (const auto language = matching_language(*chosen)) return {{"language", *language}};
  }
  // The first match wins: "pt-BR", "de-AT", "fr" gives "de", since "pt" is not in the list.
  for (const auto& tag : keys.lenient<json::TextList>("preferred", {})) {
    if (const auto language = matching_language(tag)) return {{"language", *language}};
  }
  return {{"language", fallback}};
}

}  // namespace
}  // namespace pelko::interface_language

extern "C" {

char* pelko_interface_languages(const char*) {
  return pelko::json::answer_constant(pelko::interface_language::languages_answer);
}

char* pelko_interface_language(const char* request) {
  return pelko::json::answer_keys(request, pelko::interface_language::language_answer);
}

}
