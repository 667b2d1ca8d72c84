#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "json/value.h"

namespace pelko::layout_fix {

using TextMap = std::unordered_map<std::string, std::string>;

// Everything one sentence call knows; the host sends it whole every time.
struct SentenceRequest {
  std::string text;
  bool at_start = false;
  std::string active;
  json::Value layouts;  // an array, decoded where the decision needs it
  std::vector<std::string> pairs;
  std::optional<std::string> preferred_cyrillic;
  std::vector<std::string> skip_layouts;
  std::vector<std::string> never_words;
  std::optional<json::Value> look_back;
  std::optional<json::Value> known;  // an array whose elements are read leniently
  TextMap judgments;
  std::optional<json::Value> abbreviations;
  bool fix_typos = true;
  bool terminal = false;
  std::optional<json::Value> transformations;
  bool transformations_only = false;
  json::Value key_positions = json::Value::object();  // a text map, kept as sent for the word requests
};

// An object, or an array of 5 to 17 fields in declaration order; refuses anything that does not read.
SentenceRequest parse_sentence_request(const json::Value& value);

}  // namespace pelko::layout_fix
