#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hover_subtitles/word_alternatives/records.h"

namespace pelko::word_alternatives {

struct CheckRequest {
  std::string word;
  std::optional<std::string> headword;
  std::string from;
  std::string to;
  Spelling spelling;
  std::vector<CheckRow> rows;
};

CheckRequest read_check_request(const json::Value& value);

// Every row judged by its back-translations, and a warning about the word itself.
json::Value check_word_alternatives(const CheckRequest& request);

}  // namespace pelko::word_alternatives
