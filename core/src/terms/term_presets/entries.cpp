/*
 * Offers the term presets to C callers: the active terms, the fixed constants, the vocabulary
 * language and the migration of old replacements to a preset. Except for the constants, a handler
 * reads the request's fields, fills in defaults and calls the rules in active_terms.h or
 * migration.h.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "terms/term_presets/active_terms.h"
#include "terms/term_presets/migration.h"

namespace pelko::term_presets {
namespace {

using json::Keys;
using json::Value;

Value active_terms_answer(const Keys& keys) {
  const auto presets = keys.required<json::Records>("presets");
  const auto preset_id = keys.optional<json::Text>("presetID");
  const auto language = keys.required<json::Text>("language");
  // A request that doesn't mention the general preset gets its terms included.
  const auto includes_general = keys.optional<json::Truth>("includesGeneral", true);
  return {{"terms", terms_to_json(active_terms(presets, preset_id, language, includes_general))}};
}

Value constants_answer() {
  return {{"generalPresetID", general_preset_id},
          {"interfaceNamePrefix", interface_name_prefix},
          {"maximumIdentifierLength", maximum_identifier_length},
          {"minimumWorkingTerms", minimum_working_terms}};
}

Value vocabulary_language_answer(const Keys& keys) {
  const auto remembered = keys.optional<json::Text>("remembered", "");
  // A remembered language that is empty counts the same as a missing one: both give the default.
  return {{"language", remembered.empty() ? std::string(default_vocabulary_language) : remembered}};
}

Value migrate_replacements_answer(const Keys& keys) {
  const Value* bundled = keys.find("bundled");
  // Must come before `*bundled` is used below, since the key may be absent.
  if (bundled == nullptr || !bundled->is_object()) throw json::Refused{};
  const auto language = keys.optional<json::Text>("language", "ru");
  const auto replacements = keys.optional<json::Text>("replacements");
  const auto terms = migrate_replacements(*bundled, language, replacements);
  // No result from the migration is a regular answer, not a refusal: "preset" is null and "reason"
  // tells why.
  if (!terms) return {{"preset", nullptr}, {"reason", "unparseable"}};
  // The migrated terms become a general preset. Its empty "languages" list means that it is not
  // tied to a language, as in applies_to.
  return {{"preset",
           {{"id", general_preset_id}, {"languages", Value::array()}, {"name", ""}, {"terms", terms_to_json(*terms)}}}};
}

}  // namespace
}  // namespace pelko::term_presets

extern "C" {

char* pelko_term_preset_active_terms(const char* request) {
  return pelko::json::answer_keys(request, pelko::term_presets::active_terms_answer);
}

char* pelko_term_preset_constants(const char*) {
  return pelko::json::answer_constant(pelko::term_presets::constants_answer);
}

char* pelko_term_preset_migrate_replacements(const char* request) {
  return pelko::json::answer_keys(request, pelko::term_presets::migrate_replacements_answer);
}

char* pelko_term_vocabulary_language(const char* request) {
  return pelko::json::answer_keys(request, pelko::term_presets::vocabulary_language_answer);
}

}
