#pragma once

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "json/reader.h"
#include "json/writer.h"
#include "pelko_core.h"
#include "seed_recorder.h"

namespace pelko::testing {

using Entry = char* (*)(const char*);

// Calls an entry and takes its answer text; none for a null answer.
inline std::optional<std::string> call(Entry entry, const char* request) {
  const std::unique_ptr<char, void (*)(char*)> answer(entry(request), pelko_string_free);
  if (!answer) return std::nullopt;
  fuzz::record_seed(entry, request);
  return std::string(answer.get());
}

inline std::optional<std::string> call(Entry entry, const std::string& request) {
  return call(entry, request.c_str());
}

// Calls an entry with a request value and reads its answer; a null answer fails the test and
// reads as JSON null.
inline json::Value call_json(Entry entry, const json::Value& request) {
  const auto answer = call(entry, json::write(request));
  EXPECT_TRUE(answer) << json::write(request);
  return answer ? *json::parse(*answer) : json::Value();
}

}  // namespace pelko::testing
