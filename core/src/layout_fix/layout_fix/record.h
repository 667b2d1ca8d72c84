#pragma once

#include <initializer_list>
#include <string_view>

#include "json/keys.h"
#include "json/value.h"

namespace pelko::layout_fix {

// A request record, given as an object or as an array of its members in declaration order whose
// length lies between `least` and the number of members. The answer is always an object, to be read
// with `json::Keys`; anything else refuses the request.
json::Value record_object(const json::Value& value, std::initializer_list<std::string_view> members,
                          std::size_t least);

// Like `record_object`, but none where the record does not read (the caller skips it).
const json::Value* record_or_none(const json::Value& value, std::initializer_list<std::string_view> members,
                                  std::size_t least, json::Value& storage);

}  // namespace pelko::layout_fix
