/*
 * Answers the three attribution requests of the C interface, each by handing the request and its
 * answer function to `json::answer_keys`. The full list runs from the engine's credits through one
 * translation text to one credit per local model, while the other two entry points return a single
 * text. Missing required parts are refused by throwing `json::Refused`.
 */
#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "interface/attribution/credits.h"
#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::attribution {
namespace {

using json::Keys;
using json::Value;

// The accepted spellings of the "engine" key; the comparison with "onnx" in `all_credits_answer`
// depends on them.
constexpr std::string_view engines[] = {"onnx", "coreml"};

// An address that is not a text counts as missing.
std::optional<std::string> address(const Keys& links, std::string_view key) {
  const Value* value = links.find(key);
  return value != nullptr ? json::Text{}.read(*value) : std::nullopt;
}

Links read_links(const Keys& keys) {
  const Value* value = keys.find("links");
  if (value == nullptr) throw json::Refused{};
  const Keys links(*value);
  // Values are matched to the fields of `Links` by position. All of them are optional strings, so
  // a swapped pair would still compile. A missing address is not refused here, since
  // `engine_credits` knows which ones the engine needs.
  return {address(links, "parakeetConverted"),
          links.optional<json::Text>("parakeetModification"),
          links.optional<json::Text>("parakeetBuildName"),
          links.optional<json::Text>("parakeetBuildLicense"),
          address(links, "sileroSource"),
          address(links, "sileroConverted"),
          address(links, "ctcConverted")};
}

// Absent or null is no manifests; one malformed manifest refuses the request.
std::vector<ModelCredit> read_manifests(const Keys& keys) {
  std::vector<ModelCredit> manifests;
  for (const auto& element : keys.optional<json::Records>("manifests").value_or(std::span<const Value>())) {
    manifests.push_back(model_catalog::model_credit(element));
  }
  return manifests;
}

// Each id once (the first stays), then in byte order of the ids; equal ids keep their order.
template <class Item, class IdOf>
std::vector<Item> unique_by_id(std::vector<Item> items, IdOf id_of) {
  // The set owns copies of the ids. Erasing moves items within the vector, so views into their
  // strings could end up on moved-from text.
  std::unordered_set<std::string> seen;
  // `insert` reports false for an id already seen, which marks the item for removal: "b", "a", "b"
  // becomes "b", "a", and sorting then gives "a", "b".
  std::erase_if(items, [&](const Item& item) { return !seen.insert(std::string(id_of(item))).second; });
  std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) { return id_of(a) < id_of(b); });
  return items;
}

std::string_view intelligence_id(const Value* manifest) {
  // A manifest that is no object, or has no text id, gets the empty id. Such manifests count as
  // duplicates of each other in `unique_by_id` and sort first.
  if (!manifest->is_object()) return {};
  const auto id = manifest->find("id");
  return id != manifest->end() && id->is_string() ? std::string_view(id->get_ref<const std::string&>())
                                                  : std::string_view();
}

std::vector<const Value*> intelligence_manifests(const Keys& keys) {
  std::vector<const Value*> manifests;
  for (const auto& manifest : keys.optional<json::Records>("intelligenceManifests").value_or(std::span<const Value>())) {
    // Only pointers are kept, so the request's values must outlive the returned list.
    manifests.push_back(&manifest);
  }
  const Value* single = keys.find("intelligenceManifest");
  // Added after the list, so when both carry the same id, the entry from the list is the one kept.
  if (single != nullptr && !single->is_null()) manifests.push_back(single);
  // `engine_credits` writes the judge's paragraph itself for Core ML; keeping the manifest would
  // credit the judge twice there.
  std::erase_if(manifests, [](const Value* manifest) { return intelligence_id(manifest) == term_judge_id; });
  return manifests;
}

Value all_credits_answer(const Keys& keys) {
  const auto language = keys.required<json::Text>("language");
  const Links links = read_links(keys);
  // A request without "engine" gets the Core ML credits.
  const Engine engine =
      keys.optional("engine", std::string("coreml"), json::Enumerator{engines}) == "onnx" ? Engine::onnx : Engine::coreml;
  auto credits = engine_credits(engine, links, language);
  if (!credits) throw json::Refused{};
  const auto translations = unique_by_id(read_manifests(keys), [](const ModelCredit& model) -> std::string_view {
    return model.id;
  });
  // With no models the credit is an empty text, which would otherwise appear as a blank entry in
  // the answer.
  if (!translations.empty()) credits->push_back(translation_models_credit(translations, language));
  for (const Value* manifest : unique_by_id(intelligence_manifests(keys), intelligence_id)) {
    // One malformed manifest refuses the whole answer, not just its own entry.
    credits->push_back(intelligence_model_credit(*manifest, language));
  }
  Value answer = Value::array();
  for (auto& credit : *credits) answer.push_back(std::move(credit));
  return answer;
}

Value intelligence_answer(const Keys& keys) {
  const auto language = keys.required<json::Text>("language");
  const Value* manifest = keys.find("manifest");
  if (manifest == nullptr) throw json::Refused{};
  return intelligence_model_credit(*manifest, language);
}

// The given models as they are: no duplicates removed, no sorting.
Value translation_answer(const Keys& keys) {
  const auto language = keys.required<json::Text>("language");
  // With no manifests the answer is the empty text, not a refusal.
  return translation_models_credit(read_manifests(keys), language);
}

}  // namespace
}  // namespace pelko::attribution

extern "C" {

char* pelko_attribution_all_credits(const char* request) {
  return pelko::json::answer_keys(request, pelko::attribution::all_credits_answer);
}

char* pelko_attribution_intelligence(const char* request) {
  return pelko::json::answer_keys(request, pelko::attribution::intelligence_answer);
}

char* pelko_attribution_translation(const char* request) {
  return pelko::json::answer_keys(request, pelko::attribution::translation_answer);
}

}
