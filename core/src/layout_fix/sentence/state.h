#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"
#include "layout_fix/abbreviation/abbreviation.h"
#include "layout_fix/history/history.h"
#include "layout_fix/layout_fix/layout.h"
#include "layout_fix/layout_fix/pairs.h"
#include "layout_fix/sentence/last_sentence.h"
#include "layout_fix/sentence/request.h"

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

// What one call builds from its request and hands to the rules.
struct SentenceState {
  explicit SentenceState(const SentenceRequest& read) : request(read) {}

  const SentenceRequest& request;
  std::vector<DecodedLayout> layouts;
  std::vector<LanguagePair> pairs;
  std::vector<const DecodedLayout*> pair_layouts;
  std::vector<std::size_t> layout_order;
  NeverWords never_words;
  KnownFlags known;
  AbbreviationSets abbreviations;
  std::vector<WordSpan> spans;  // the words of the last sentence, '.' not ending it
  std::vector<SentenceWord> words;
  std::vector<SentenceEdit> edits;
  json::Value checks = json::Value::array();
};

// The per-word decision's answer for each word, by the word's start.
using WordAnswers = std::map<std::size_t, json::Value>;

// The texts lower-cased.
NeverWords string_set_from_list(const std::vector<std::string>& texts);

}  // namespace pelko::layout_fix
