#pragma once

#include <vector>

#include "json/value.h"
#include "layout_fix/layout_fix/layout.h"
#include "layout_fix/typo/profiles.h"
#include "layout_fix/typo/request.h"

namespace pelko::layout_fix {

// Keep, ask or replace by the fixed rules, with the profiles of the given table.
json::Value standard_typo_decision(const TypoRequest& request, const std::vector<DecodedLayout>& layouts,
                                   ProfileTable table = ProfileTable::standard);

// The whole typo conversation for one call: keep, ask, score or replace.
json::Value check_typo(const json::Value& request);

}  // namespace pelko::layout_fix
