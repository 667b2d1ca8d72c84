#pragma once

#include <optional>

#include "json/value.h"
#include "layout_fix/sentence/request.h"

namespace pelko::layout_fix {

// The user's replacement whose "from" the text just typed ends with, before its terminator; readMore
// when the text may be the end of a longer "from"; none when no rule applies.
std::optional<json::Value> apply_transformations(const SentenceRequest& request);

}  // namespace pelko::layout_fix
