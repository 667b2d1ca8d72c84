#pragma once

#include "json/value.h"

namespace pelko::layout_fix {

// The readings of a finished word the host is to look up with its spell checker before the
// decision, or the reason the word is settled at once.
json::Value word_candidates(const json::Value& request);

}  // namespace pelko::layout_fix
