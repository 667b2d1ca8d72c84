/*
 * Turns a line of the old form, with one column per language, into a line record; the kind of
 * record that held it decides which column is the text and which the translation.
 */
#include "dictation/transcript/line_migration.h"

namespace pelko::transcript {

// An unknown rule gives none, whereas line_source_of in record.cpp takes unknown source names as
// subtitle sessions.
std::optional<LineSource> line_source_of_rule(std::string_view rule) {
  if (rule == "secretary") return LineSource::secretary;
  if (rule == "legacyDictation") return LineSource::legacy_dictation;
  if (rule == "subtitleSession") return LineSource::subtitle_session;
  return std::nullopt;
}

subtitle_line::LineRecord migrate_line_by_source(const std::optional<std::string>& english,
                                                 const std::optional<std::string>& russian, LineSource source) {
  subtitle_line::LineRecord line;
  switch (source) {
    case LineSource::secretary:
      line.text = russian.value_or("");
      break;
    case LineSource::legacy_dictation:
      line.text = russian.value_or("");
      line.translated = english;
      break;
    case LineSource::subtitle_session:
      // Presence decides, not content: an English column that is present but empty still becomes
      // the text. "Hi" with "Привет" gives the text "Hi" in "en", translated as "Привет"; "Привет"
      // alone becomes the text in "ru".
      if (english) {
        line = {*english, "en", russian, std::nullopt};
      } else if (russian) {
        line = {*russian, "ru", std::nullopt, std::nullopt};
      }
      break;
  }
  return line;
}

}  // namespace pelko::transcript
