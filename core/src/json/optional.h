#pragma once

#include <optional>

#include "json/value.h"

namespace pelko::json {

// An optional answer field: its value, or JSON null when it is absent.
template <class T>
Value or_null(const std::optional<T>& value) {
  return value ? Value(*value) : Value(nullptr);
}

}  // namespace pelko::json
