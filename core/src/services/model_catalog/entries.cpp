/*
 * Exposes the model id and catalogue functions through the C interface. Each exported function
 * hands its request text to json::answer_keys together with an answer function, which reads the
 * keys, calls into model_ids and wraps the result in an object.
 */
#include "services/model_catalog/model_ids.h"
#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::model_catalog {
namespace {

using json::Keys;
using json::Value;

// An array's elements; missing or null gives none, any other kind refuses the request.
std::vector<Value> catalogue(const Keys& keys, std::string_view key) {
  const Value* value = keys.find(key);
  if (value == nullptr || value->is_null()) return {};
  if (!value->is_array()) throw json::Refused{};
  return {value->begin(), value->end()};
}

Value direction_key_answer(const Keys& keys) {
  return {{"direction", std::string(direction_key(keys.required<json::Text>("id")))}};
}

Value obsolete_versions_answer(const Keys& keys) {
  return {{"obsolete", obsolete_versions(keys.required<json::TextList>("installed"))}};
}

Value catalog_merge_answer(const Keys& keys) {
  const Value* installed = keys.find("installed");
  // Unlike the two catalogues, an "installed" value that is missing or cannot be read as a text
  // list does not refuse the request. It counts as nothing installed, so no shipped entry is
  // dropped in favour of a network one.
  const auto ids = installed ? json::TextList{}.read(*installed) : std::nullopt;
  return {{"models", catalog_merge(catalogue(keys, "bundled"), catalogue(keys, "network"), ids.value_or(std::vector<std::string>{}))}};
}

}  // namespace
}  // namespace pelko::model_catalog

extern "C" {

char* pelko_model_direction_key(const char* request) {
  return pelko::json::answer_keys(request, pelko::model_catalog::direction_key_answer);
}

char* pelko_model_obsolete_versions(const char* request) {
  return pelko::json::answer_keys(request, pelko::model_catalog::obsolete_versions_answer);
}

char* pelko_model_catalog_merge(const char* request) {
  return pelko::json::answer_keys(request, pelko::model_catalog::catalog_merge_answer);
}

}
