/*
 * Reads a model's credit entry from its manifest, with all four texts required so that no partial
 * credit is returned.
 */
#include "services/model_catalog/model_credit.h"

#include "json/keys.h"

namespace pelko::model_catalog {

ModelCredit model_credit(const json::Value& manifest) {
  const json::Keys keys(manifest);
  // The values fill ModelCredit by position; since all four are strings, a swapped pair would
  // still compile.
  return {keys.required<json::Text>("id"), keys.required<json::Text>("license"),
          keys.required<json::Text>("sourceURL"), keys.required<json::Text>("sourceRevision")};
}

}  // namespace pelko::model_catalog
