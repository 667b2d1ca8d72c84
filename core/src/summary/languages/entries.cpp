/*
 * Four C entry points answer questions about summary languages as JSON. Three hand the request to
 * an answer function that reads its keys and asks the language and preset functions; the fourth
 * needs no keys.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "summary/languages/languages.h"
#include "summary/presets/presets.h"

namespace pelko::summary {
namespace {

using json::Keys;
using json::Value;

Value output_language_answer(const Keys& keys) {
  // The result of summary_language can be a view of its argument, so it is copied into a string
  // that outlives the key's text.
  const std::string code(summary_language(keys.lenient<json::Text>("language", "en")));
  // Both fields come from the normalised code and so agree: "de" answers "en" with "English".
  return {{"code", code}, {"promptName", prompt_language_name(code)}};
}

Value pivot_source_answer(const Keys& keys) {
  return {{"source", english_pivot_source(keys.optional<json::Text>("originalLanguage"),
                                          keys.optional<json::Text>("translatedLanguage"),
                                          keys.optional<json::Text>("translatedText"))}};
}

Value section_languages_answer() { return {{"languages", {"en", "uk", "ru"}}}; }

Value section_titles_answer(const Keys& keys) { return section_titles(keys.lenient<json::Text>("language", "en")); }

}  // namespace
}  // namespace pelko::summary

extern "C" {

char* pelko_summary_output_language(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::output_language_answer);
}

char* pelko_summary_english_pivot_source(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::pivot_source_answer);
}

char* pelko_summary_section_languages(const char*) {
  return pelko::json::answer_constant(pelko::summary::section_languages_answer);
}

char* pelko_summary_section_titles(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::section_titles_answer);
}

}
