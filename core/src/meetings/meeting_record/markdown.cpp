/*
 * Renders a meeting's transcript as Markdown or plain text. The heading is built first; then the
 * lines are decoded and sorted by timeline_lines and appended one by one, each as a stamped
 * paragraph with its translation. Because the lines come out of that decoding, the offset, channel
 * and speaker can be read without checking that the keys exist.
 */
#include "meetings/meeting_record/markdown.h"

#include <cstdint>
#include <cstdio>

#include "meetings/meeting_flow/meeting_flow.h"
#include "meetings/meeting_record/record.h"
#include "meetings/record_fields.h"
#include "number/saturate.h"

namespace pelko::meetings {
namespace {

using json::Value;

// Whole seconds as m:ss, or h:mm:ss from an hour on.
std::string clock_text(double seconds) {
  // 3725 seconds give 1:02:05 and 65 give 1:05. Even the largest 64-bit count needs only 22
  // characters, which the buffer holds.
  const std::uint64_t whole = number::saturating_unsigned(seconds);
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", static_cast<unsigned long long>(whole / 3600),
                  static_cast<unsigned long long>(whole / 60 % 60), static_cast<unsigned long long>(whole % 60));
  } else {
    std::snprintf(text, sizeof text, "%llu:%02llu", static_cast<unsigned long long>(whole / 60),
                  static_cast<unsigned long long>(whole % 60));
  }
  return text;
}

std::string speaker_label(const Value& line) {
  if (line["channel"] == "me") return "Me";
  const Value& speaker = line["speaker"];
  return speaker.is_number_unsigned() ? "Speaker " + std::to_string(speaker.get<std::uint64_t>()) : "Participants";
}

std::string heading_text(const TranscriptHeading& heading, ExportFormat format) {
  std::string text;
  if (!heading.title.empty()) text += (format == ExportFormat::markdown ? "# " : "") + heading.title + "\n";
  std::string about = heading.date;
  if (heading.application && !heading.application->empty()) {
    about += (about.empty() ? "" : " · ") + *heading.application;
  }
  // The blank line separates this from a title; without a title the date and application open the
  // text.
  if (!about.empty()) text += (text.empty() ? "" : "\n") + about + "\n";
  return text;
}

}  // namespace

std::string meeting_transcript(const TranscriptHeading& heading, const Value& lines, ExportFormat format) {
  std::string text = heading_text(heading, format);
  const bool markdown = format == ExportFormat::markdown;
  for (const auto& line : timeline_lines(lines)) {
    // The empty target lets every stored translation through, whatever its language.
    const LineTexts texts = line_texts(line, "");
    if (texts.original.empty() && !texts.translation) continue;
    const std::string stamp = "[" + clock_text(line["startOffset"].get<double>()) + "] " + speaker_label(line) + ":";
    // Each paragraph already ends in a newline, so one more leaves a blank line between
    // paragraphs. With no heading, the first paragraph gets none.
    if (!text.empty()) text += "\n";
    text += (markdown ? "**" + stamp + "**" : stamp) + " " + texts.original;
    // A Markdown line break keeps the translation in the line's paragraph.
    if (texts.translation) text += (markdown ? "  \n→ " : "\n→ ") + *texts.translation;
    text += "\n";
  }
  return text;
}

}  // namespace pelko::meetings
