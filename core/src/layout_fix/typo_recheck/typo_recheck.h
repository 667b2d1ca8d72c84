#pragma once

#include "json/value.h"

namespace pelko::layout_fix {

// Looks again at an automatic typo fix once words follow it: asks the host's judge to pick among the
// fixed word and its alternatives, then replaces (with undo) or keeps. Throws `json::Refused` when
// there is nothing to recheck.
json::Value recheck_typo_fixes(const json::Value& request);

}  // namespace pelko::layout_fix
