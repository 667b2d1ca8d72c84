#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelko::speech_language {

// The two languages the system voice reads: Cyrillic writing is "russian", all else "english".
enum class Language { english, russian };

std::string_view name_of(Language language);

struct SpeechSegment {
  std::string text;
  Language language;
};

// "russian" when any character of the text is Cyrillic.
Language text_language(std::string_view text);

// Runs of one language's letters, the characters between runs kept with the run before them and
// runs shorter than three graphemes absorbed by the segment before. Joined, the segments give
// back the text; a text without letters gives none.
std::vector<SpeechSegment> speech_segments(std::string_view text);

}  // namespace pelko::speech_language
