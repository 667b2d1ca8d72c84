#pragma once

#include "json/value.h"

namespace pelko::demo_catalog {

// The demonstrations window's sections and pages: {"pages", "sections"}, always the same.
const json::Value& catalog();

}  // namespace pelko::demo_catalog
