/*
 * Compares translations without regard to their spacing, and uses that to find the spoken text
 * behind a selected translation.
 */
#include "translation/translation_check/checks.h"

#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::translation_check {

std::string collapse_white_space(std::string_view text) {
  std::string collapsed;
  bool gap = false;
  for (std::size_t offset = 0; offset < text.size();) {
    const std::size_t start = offset;
    if (text::is_white_space(text::next_code_point(text, offset))) {
      gap = true;
      continue;
    }
    // The space is written only once a further piece follows, so white space at both ends
    // vanishes: "  a \n b " becomes "a b".
    if (gap && !collapsed.empty()) collapsed.push_back(' ');
    gap = false;
    collapsed.append(text.substr(start, offset - start));
  }
  return collapsed;
}

std::optional<std::string> spoken_source(std::string_view selected, double now_seconds,
                                         const std::vector<SpokenCandidate>& candidates) {
  const std::string wanted = collapse_white_space(selected);
  if (wanted.empty()) return std::nullopt;
  const SpokenCandidate* best = nullptr;
  for (const auto& candidate : candidates) {
    const double age = now_seconds - candidate.started_at_seconds;
    // A start later than now is not recent, while an age of exactly 3600 seconds still is.
    const bool recent = now_seconds >= candidate.started_at_seconds && age <= 3600;
    if (!recent || collapse_white_space(candidate.translated) != wanted) continue;
    // With equal start times the later entry in the list wins, because of the >=.
    if (best == nullptr || candidate.started_at_seconds >= best->started_at_seconds) best = &candidate;
  }
  if (best == nullptr) return std::nullopt;
  return best->spoken;
}

}  // namespace pelko::translation_check
