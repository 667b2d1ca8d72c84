#pragma once

#include "json/keys.h"
#include "json/value.h"

namespace pelko::account_messages {

// The four actions of account editing: "name", "password", "message" and "response".
json::Value account_editing(const json::Keys& keys);

}  // namespace pelko::account_messages
