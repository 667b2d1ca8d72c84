#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::dictionary_article {

// A dictionary article laid out field by field.
struct ArticleEntry {
  std::string word;
  std::optional<std::string> pronunciation;
  std::optional<std::string> part_of_speech;
  std::vector<std::string> senses;  // bulleted sub-items on their own lines
  std::vector<std::string> extra;   // trailing sections, each beginning with its heading
};

// An article whose parts are separated by "|": the word, perhaps its pronunciation, and a body
// of numbered senses and trailing sections.
ArticleEntry parse_dictionary_article(std::string_view article);

// The first word of the word part without the punctuation around it.
std::optional<std::string> headword(const ArticleEntry& entry);

}  // namespace pelko::dictionary_article
