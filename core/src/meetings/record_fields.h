#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "json/value.h"

// Readers of stored meeting records and settings: a key that is missing or of another kind reads
// as its default.
namespace pelko::meetings {

inline const json::Value* member(const json::Value& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

inline json::Value text_or(const json::Value* value, json::Value fallback) {
  return value != nullptr && value->is_string() ? *value : std::move(fallback);
}

template <std::size_t size>
std::string known_text_or_default(const json::Value* value, const std::array<std::string_view, size>& allowed,
                                  std::string_view fallback) {
  if (value != nullptr && value->is_string() &&
      std::find(allowed.begin(), allowed.end(), value->get_ref<const std::string&>()) != allowed.end()) {
    return value->get<std::string>();
  }
  return std::string(fallback);
}

}  // namespace pelko::meetings
