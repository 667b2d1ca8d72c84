#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"
#include "layout_fix/history/history.h"

namespace pelko::layout_fix {

// A word of the last sentence that one layout types wholly.
struct SentenceWord {
  std::vector<std::string> keys;  // key-code texts, one per character of the word
  std::u32string letters;         // the word without leading and trailing non-word characters
  std::string lowered;            // letters in comparison form
  json::Value request;            // the word request the per-word rules are asked with
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t layout = 0;  // index into the decoded layouts
};

// A replacement of one span of the text.
struct SentenceEdit {
  std::string text;
  std::size_t start = 0;
  std::size_t end = 0;
  std::optional<std::string> switch_to;
};

// The texts lower-cased.
NeverWords string_set_from_list(const std::vector<std::string>& texts);

}  // namespace pelko::layout_fix
