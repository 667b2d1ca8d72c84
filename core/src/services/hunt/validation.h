#pragma once

#include "json/keys.h"
#include "json/value.h"

namespace pelko::hunt {

// A reply or a me-too as it may be sent, or a refusal.
json::Value hunt_message_check(const json::Keys& keys);
// A nickname as it may be sent (null removes it), or a refusal.
json::Value hunt_nickname(const json::Keys& keys);
// {"ask", "q"}: whether the typed text is long enough for a similar-report search.
json::Value hunt_similar_query(const json::Keys& keys);

}  // namespace pelko::hunt
