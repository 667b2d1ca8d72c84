#pragma once

#include "json/keys.h"
#include "json/value.h"

namespace pelko::json {

// The one shape of a request entry: parse the request, compute, write the answer into memory
// that `pelko_string_free` releases. Every failure on the way, a refused key or an internal fault
// alike, answers null; nothing escapes to the caller.

// For entries that read keys: the request must be an object.
char* answer_keys(const char* request, Value (*compute)(const Keys& keys)) noexcept;

// For entries that take the whole request value.
char* answer_value(const char* request, Value (*compute)(const Value& request)) noexcept;

// For constant and list entries, which ignore their argument.
char* answer_constant(Value (*compute)()) noexcept;

}  // namespace pelko::json
