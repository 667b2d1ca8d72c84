#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "json/value.h"
#include "layout_fix/history/history.h"
#include "layout_fix/sentence/state.h"

namespace pelko::layout_fix {

// Appends {"language", "word"} unless the list holds that pair; a repeated check marked "close" marks
// the one already there.
void push_word_check(json::Value& checks, json::Value check);

// The host's answers by (language, word as sent); malformed elements and unknown languages are passed
// over, a later answer replaces an earlier one.
KnownFlags known_answers_from_json(const std::optional<json::Value>& known);

// A true answer of the host, else the built-in frequent words.
bool word_known(const SentenceWord& word, std::uint8_t language, const KnownFlags& known);

}  // namespace pelko::layout_fix
