#pragma once

#include "Foundation/CoreBridge.h"

// Usage, whole-pass, word-alternative and maintenance wrappers.
namespace CoreBridge {

char* pelko_word_alternatives_merge(const std::string& request);
char* pelko_word_alternatives_check(const std::string& request);
char* pelko_subtitle_model_constants();

// The caller's request is sent as it is; the answer is the array of merged rows.
Json WordAlternativesMerge(const Json& request);
// The caller's request is sent as it is; the answer object is returned whole.
Json WordAlternativesCheck(const Json& request);
// How many paragraphs the live subtitles send back to the core, and show.
std::int32_t SubtitleTailLength();

}  // namespace CoreBridge
