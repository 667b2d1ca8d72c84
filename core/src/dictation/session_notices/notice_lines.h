#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pelko::session_notices {

// A notice for the front end: a message key and the language codes it speaks of.
struct NoticeLine {
  std::string key;
  std::vector<std::string> languages;
};

struct MissingLanguageNotices {
  std::vector<NoticeLine> lines;
  std::optional<std::string> parakeet_language;  // the requested language, once it is prepared
};

// Notices for the languages a subtitle session cannot use: those dropped for capacity (each
// once, in canonical order) and a requested Parakeet language that is not prepared yet. Every
// code must be a supported language code.
MissingLanguageNotices missing_language_lines(const std::vector<std::string>& dropped_for_capacity,
                                              const std::optional<std::string>& requested_parakeet_language,
                                              bool parakeet_prepared);

}  // namespace pelko::session_notices
