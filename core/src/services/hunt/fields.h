#pragma once

#include <optional>
#include <string_view>

#include "json/keys.h"

namespace pelko::hunt {

// A field of a loosely typed service answer: its value when it is of the kind, else none.
template <class Kind>
std::optional<typename Kind::type> field(const json::Keys& object, std::string_view key) {
  const json::Value* value = object.find(key);
  if (value == nullptr) return std::nullopt;
  return Kind{}.read(*value);
}

}  // namespace pelko::hunt
