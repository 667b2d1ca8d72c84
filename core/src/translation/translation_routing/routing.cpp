/*
 * Reduces language tags to route keys and joins the readiness of two hops into one. pivot_merge
 * first reads both hops into a tolerant form, then lets the kinds decide, and gathers models only
 * when neither hop is unsupported and at least one is not ready.
 */
#include "translation/translation_routing/routing.h"

#include <string>
#include <unordered_set>

#include "json/keys.h"
#include "json/writer.h"
#include "translation/languages/language_codes.h"

namespace pelko::translation_routing {
namespace {

using json::Keys;
using json::Value;

struct Hop {
  std::string kind;
  Value models;  // an array
  Value reason;  // a text or null
};

Hop read_hop(const Value& value) {
  const Keys keys(value);
  Hop hop{keys.required<json::Text>("kind"), Value::array(), nullptr};
  // Models that are not an array count as none, and a reason that is not a text becomes null; only
  // a bad kind refuses the hop.
  if (const Value* models = keys.find("models"); models && models->is_array()) hop.models = *models;
  if (const Value* reason = keys.find("reason"); reason && reason->is_string()) hop.reason = *reason;
  return hop;
}

}  // namespace

std::string_view route_language(std::string_view tag) {
  if (languages::is_supported_language(tag)) return tag;
  // Without a hyphen find gives npos, and substr then keeps the whole tag.
  return tag.substr(0, tag.find('-'));
}

Value pivot_merge(const Value& first_value, const Value& second_value, bool dedupe) {
  const Hop first = read_hop(first_value);
  const Hop second = read_hop(second_value);
  // Tested before the second hop, so its reason is the one reported when both are unsupported.
  if (first.kind == "unsupported") return {{"kind", "unsupported"}, {"reason", first.reason}};
  if (first.kind == "ready" && second.kind == "ready") return {{"kind", "ready"}};
  if (second.kind == "unsupported") return {{"kind", "unsupported"}, {"reason", second.reason}};
  // Equal models write equal texts: keys sorted, and an integer never written like a fraction.
  Value models = Value::array();
  std::unordered_set<std::string> seen;
  for (const Hop* hop : {&first, &second}) {
    for (const Value& model : hop->models) {
      if (!dedupe || seen.insert(json::write(model)).second) models.push_back(model);
    }
  }
  return {{"kind", "needs"}, {"models", std::move(models)}};
}

}  // namespace pelko::translation_routing
