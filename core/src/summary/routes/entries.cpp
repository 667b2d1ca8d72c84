/*
 * Turns routing and chunk-strategy lookups into C entry points that take a JSON request and return
 * the answer as a char*. Each exported function passes one answer function to the json layer,
 * which supplies the parsed keys; the answer function calls into the route code and wraps the
 * result in a JSON object. The two table listings ignore their request argument.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "summary/routes/routes.h"

namespace pelko::summary {
namespace {

using json::Keys;
using json::Value;

Value routes_answer() { return {{"routes", summary_routes()}}; }

Value route_answer(const Keys& keys) {
  const auto* installed = keys.find("installed");
  // Stays nullopt when the key is absent, and summary_route then skips its model check. A list
  // that lacks the route's model gives a modelNotInstalled refusal instead.
  std::optional<std::vector<std::string>> installed_models;
  if (installed != nullptr) installed_models = json::LenientTextList{}.read(*installed);
  return summary_route(keys.required<json::Text>("sourceLanguage"), keys.required<json::Text>("outputLanguage"),
                       installed_models);
}

Value strategies_answer() {
  Value strategies = Value::array();
  for (const auto& strategy : chunk_strategies()) strategies.push_back(chunk_strategy_to_json(strategy));
  return {{"strategies", strategies}};
}

Value strategy_named_answer(const Keys& keys) {
  const auto* strategy = chunk_strategy_named(keys.required<json::Text>("id"));
  // The lookup reports an unknown id as a null pointer, which must become a refusal before the
  // dereference below.
  if (strategy == nullptr) throw json::Refused{};
  return chunk_strategy_to_json(*strategy);
}

Value fits_one_shot_answer(const Keys& keys) {
  // A missing key becomes nullopt rather than a refusal, and fits_one_shot answers false when
  // either budget is nullopt.
  const auto one_shot = [&](std::string_view key) -> std::optional<std::int64_t> {
    const auto* value = keys.find(key);
    return value == nullptr ? std::nullopt : json::Signed{}.read(*value);
  };
  return {{"fitsOneShot", fits_one_shot(keys.required<json::Signed>("inputTokens"),
                                        keys.required<json::Signed>("promptTokens"),
                                        one_shot("oneShotOutputReserveTokens"), one_shot("oneShotContextTokens"))}};
}

// Neither text is checked against a table: an unknown routeStrategy comes back as it was sent.
Value extraction_strategy_answer(const Keys& keys) {
  return {{"chunkStrategyID", extraction_chunk_strategy(keys.required<json::Text>("preset"),
                                                        keys.required<json::Text>("routeStrategy"))}};
}

}  // namespace
}  // namespace pelko::summary

extern "C" {

char* pelko_summary_routes(const char*) { return pelko::json::answer_constant(pelko::summary::routes_answer); }

char* pelko_summary_route(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::route_answer);
}

char* pelko_summary_chunk_strategies(const char*) {
  return pelko::json::answer_constant(pelko::summary::strategies_answer);
}

char* pelko_summary_chunk_strategy_named(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::strategy_named_answer);
}

char* pelko_summary_chunk_strategy_fits_one_shot(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::fits_one_shot_answer);
}

char* pelko_summary_extraction_chunk_strategy(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::extraction_strategy_answer);
}

}
