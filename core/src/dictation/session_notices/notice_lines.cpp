/*
 * Decides which notices a subtitle session gives about languages it must do without, at most two
 * lines, with the capacity line first.
 */
#include "dictation/session_notices/notice_lines.h"

#include <algorithm>

#include "translation/languages/language_codes.h"

namespace pelko::session_notices {

MissingLanguageNotices missing_language_lines(const std::vector<std::string>& dropped_for_capacity,
                                              const std::optional<std::string>& requested_parakeet_language,
                                              bool parakeet_prepared) {
  MissingLanguageNotices notices;
  if (!dropped_for_capacity.empty()) {
    NoticeLine dropped{"subtitle.languagesDroppedForCapacity", {}};
    // Looping over the canonical order instead of the input sorts the codes and removes
    // duplicates: a code passed twice is still added once.
    for (const std::string_view code : languages::canonical_order) {
      if (std::find(dropped_for_capacity.begin(), dropped_for_capacity.end(), code) != dropped_for_capacity.end()) {
        dropped.languages.emplace_back(code);
      }
    }
    notices.lines.push_back(std::move(dropped));
  }
  if (requested_parakeet_language) {
    // A requested language ends up in one place: the result field when it is prepared, a notice
    // line when it is not.
    if (parakeet_prepared) {
      notices.parakeet_language = requested_parakeet_language;
    } else {
      notices.lines.push_back({"subtitle.parakeetLanguageNotPrepared", {*requested_parakeet_language}});
    }
  }
  return notices;
}

}  // namespace pelko::session_notices
