/*
 * Cuts text into stretches to be read as Russian or English. language_runs walks the grapheme
 * clusters and starts a new run where letters change between Cyrillic and other scripts;
 * speech_segments then merges runs that are too short or repeat the last segment's language.
 * text_language judges a whole text on its own, without runs.
 */
#include "dictation/speech_language/segments.h"

#include <optional>

#include "text/segments.h"
#include "text/trim.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::speech_language {
namespace {

constexpr std::size_t min_segment_graphemes = 3;

bool is_cyrillic(char32_t c) {
  return (c >= 0x0400 && c <= 0x052F) || (c >= 0x2DE0 && c <= 0x2DFF) || (c >= 0xA640 && c <= 0xA69F);
}

Language language_of(char32_t c) { return is_cyrillic(c) ? Language::russian : Language::english; }

// Runs of one language: separators stay with the run before them, those before the first letter
// begin the first run.
std::vector<SpeechSegment> language_runs(std::string_view text) {
  std::vector<SpeechSegment> runs;
  std::string buffer;
  std::optional<Language> current;
  const auto bounds = text::boundaries(text, text::Segmentation::grapheme);
  for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
    const std::string_view cluster = text.substr(bounds[i], bounds[i + 1] - bounds[i]);
    const char32_t first = text::first_code_point(cluster);
    if (text::is_alphabetic(first)) {
      const Language language = language_of(first);
      if (current && *current != language) {
        runs.push_back({std::move(buffer), *current});
        // A moved-from string has an unspecified value, so it is cleared before being filled
        // again.
        buffer.clear();
      }
      current = language;
    }
    buffer += cluster;
  }
  // If no letter was seen, current is unset and the collected characters are dropped.
  if (current && !buffer.empty()) runs.push_back({std::move(buffer), *current});
  return runs;
}

}  // namespace

std::string_view name_of(Language language) { return language == Language::russian ? "russian" : "english"; }

Language text_language(std::string_view text) {
  for (std::size_t position = 0; position < text.size();) {
    // next_code_point moves position on, which is why the loop header has no step.
    if (is_cyrillic(text::next_code_point(text, position))) return Language::russian;
  }
  return Language::english;
}

std::vector<SpeechSegment> speech_segments(std::string_view text) {
  std::vector<SpeechSegment> segments;
  for (auto& run : language_runs(text)) {
    // The first run is kept however short. In "Привет ok мир" the two-letter "ok " joins the
    // Russian segment, and "мир" then matches its language, so one segment results.
    if (!segments.empty() && (run.language == segments.back().language ||
                              text::grapheme_count(text::trim(run.text, text::is_white_space)) < min_segment_graphemes)) {
      segments.back().text += run.text;
    } else {
      segments.push_back(std::move(run));
    }
  }
  return segments;
}

}  // namespace pelko::speech_language
