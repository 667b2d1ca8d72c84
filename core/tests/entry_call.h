#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pelko_core.h"

namespace pelko::testing {

using Entry = char* (*)(const char*);

// Calls an entry and takes its answer text; none for a null answer.
inline std::optional<std::string> call(Entry entry, const char* request) {
  const std::unique_ptr<char, void (*)(char*)> answer(entry(request), pelko_string_free);
  if (!answer) return std::nullopt;
  return std::string(answer.get());
}

inline std::optional<std::string> call(Entry entry, const std::string& request) {
  return call(entry, request.c_str());
}

}  // namespace pelko::testing
