#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::transcript_line_texts {

// The texts that lines contribute when a transcript is copied as plain text, one per line whose
// text comes out non-empty, in line order. A line is anything with a `text` and an optional
// `translated`; a line's own parts are joined by a line feed.

// Display modes of dictations: "original" the text, "translated" the translation, any other mode
// both, where an empty text still takes its place.
template <class Line>
std::vector<std::string> line_texts_for_export(std::span<const Line> lines, std::string_view mode) {
  std::vector<std::string> texts;
  for (const Line& line : lines) {
    std::string piece;
    if (mode != "translated") piece = line.text;
    if (mode != "original" && line.translated) {
      if (mode != "translated") piece += '\n';
      piece += *line.translated;
    }
    if (!piece.empty()) texts.push_back(std::move(piece));
  }
  return texts;
}

// Language modes of subtitle sessions: "english" the text, "russian" the translation, any other
// mode both, where an empty text is left out.
template <class Line>
std::vector<std::string> line_texts_for_language_mode(std::span<const Line> lines, std::string_view mode) {
  std::vector<std::string> texts;
  for (const Line& line : lines) {
    std::string piece;
    if (mode != "russian") piece = line.text;
    if (mode != "english" && line.translated) {
      if (!piece.empty()) piece += '\n';
      piece += *line.translated;
    }
    if (!piece.empty()) texts.push_back(std::move(piece));
  }
  return texts;
}

}  // namespace pelko::transcript_line_texts
