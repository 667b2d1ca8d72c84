#pragma once

#include <string>

#include "json/value.h"

namespace pelko::model_catalog {

// One model's credit entry, as its manifest states it.
struct ModelCredit {
  std::string id;
  std::string license;
  std::string source_url;
  std::string source_revision;
};

// The credit entry of one manifest: an object with "id", "license", "sourceURL" and
// "sourceRevision" as texts (other keys ignored). Anything else is refused (json::Refused).
ModelCredit model_credit(const json::Value& manifest);

}  // namespace pelko::model_catalog
