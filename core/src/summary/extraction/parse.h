#pragma once

#include <optional>
#include <string>

#include "json/value.h"

namespace pelko::summary {

// The facts of a list-form answer; none when the answer is neither "none" nor a list of facts.
std::optional<json::Value> parse_list_answer(const std::string& answer, const json::Value& lines);

// The facts of an object-form answer; none when no JSON object can be read from it.
std::optional<json::Value> parse_object_answer(const std::string& answer, const json::Value& lines,
                                               const json::Value* speaker_names);

// An action item's owner tag from the model's owner text: "__me__", "speakerN" or null.
json::Value extracted_owner(const json::Value* owner, const std::optional<std::string>& own_name);

}  // namespace pelko::summary
