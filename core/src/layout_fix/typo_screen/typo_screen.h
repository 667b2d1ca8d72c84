#pragma once

#include <optional>
#include <string>
#include <vector>

#include "json/value.h"
#include "layout_fix/layout_fix/layout.h"
#include "layout_fix/typo/profiles.h"
#include "layout_fix/typo/request.h"
#include "layout_fix/typo/screened_word.h"

namespace pelko::layout_fix {

// What screening makes of a typed word: a finished answer (the first call's "ask"), a refusal with
// its reason, or the word for the choice. A malformed request throws `json::Refused`.
struct ScreenOutcome {
  std::optional<json::Value> answer;
  std::optional<std::string> refusal;
  std::optional<ScreenedWord> word;
};

// `profile` is given for callers with a profile of their own; else the table's profile of the
// layout's language is used.
ScreenOutcome screen_typed_word(const TypoRequest& request, const std::vector<DecodedLayout>& layouts,
                                ProfileTable table, const TypoProfile* profile = nullptr);

// The texts whose frequency-list lookup in the layout's language finds nothing, in order.
std::vector<std::string> retain_words_missing_from_frequency(std::vector<std::string> texts,
                                                             const DecodedLayout& layout);

}  // namespace pelko::layout_fix
