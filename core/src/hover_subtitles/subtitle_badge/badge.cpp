/*
 * Chooses the badge language in steps, each used only when the one before gave no candidate. One
 * pass over the trimmed text counts its characters and looks for Cyrillic, and from 12 characters
 * on the script decides.
 */
#include "hover_subtitles/subtitle_badge/badge.h"

#include <algorithm>

#include "text/trim.h"
#include "text/unicode.h"
#include "text/utf8.h"
#include "translation/cyrillic_language/decisive.h"

namespace pelko::subtitle_badge {
namespace {

// A text this long, in characters, tells its script.
constexpr std::size_t telling_length = 12;

bool is_cyrillic_script_code(std::string_view code) {
  return code == "ru" || code == "uk" || code == "bg" || code == "sr-Cyrl";
}

}  // namespace

std::optional<std::string> subtitle_language_badge(std::string_view text, const std::vector<std::string>& candidates,
                                                   const std::optional<std::string>& previous) {
  // Without candidates the previous badge is returned unchecked. A single candidate wins whatever
  // the text is.
  if (candidates.empty()) return previous;
  if (candidates.size() == 1) return candidates.front();
  const auto is_candidate = [&candidates](std::string_view code) {
    return std::find(candidates.begin(), candidates.end(), code) != candidates.end();
  };
  const std::string_view trimmed = text::trim(text, text::is_white_space);
  std::size_t characters = 0;
  bool cyrillic = false;
  for (std::size_t offset = 0; offset < trimmed.size(); ++characters) {
    const char32_t c = text::next_code_point(trimmed, offset);
    // One character from U+0400 to U+04FF is enough to treat the whole text as Cyrillic.
    cyrillic |= c >= 0x0400 && c <= 0x04FF;
  }
  if (characters >= telling_length) {
    if (cyrillic) {
      const auto decided = cyrillic_language::decisive_cyrillic_language(trimmed);
      if (decided && is_candidate(*decided)) return std::string(*decided);
    }
    // Works for both scripts: with candidates "ru", "en", "de", a long Latin text gives "en", the
    // first one not written in Cyrillic.
    const auto fitting = std::find_if(candidates.begin(), candidates.end(),
                                      [cyrillic](const std::string& code) { return is_cyrillic_script_code(code) == cyrillic; });
    if (fitting != candidates.end()) return *fitting;
  }
  // A previous badge that is no longer a candidate is dropped.
  if (previous && is_candidate(*previous)) return previous;
  return candidates.front();
}

}  // namespace pelko::subtitle_badge
