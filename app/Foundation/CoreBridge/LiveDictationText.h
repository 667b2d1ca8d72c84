#pragma once

#include <optional>

#include "Foundation/CoreBridge.h"

// Live dictation text wrappers: the sentence around a place in a text.
namespace CoreBridge {

char* pelko_sentence_at(const std::string& request);

// The sentence holding the UTF-16 offset, or none; unpaired surrogates are repaired first so the
// offset keeps its place.
std::optional<QString> PhraseAt(const QString& text, std::int32_t offset);

}  // namespace CoreBridge
