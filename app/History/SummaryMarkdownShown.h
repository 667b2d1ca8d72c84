#pragma once

#include <QtCore/QString>

#include <vector>

// How a summary's Markdown line is shown: its readable text, and the runs the view draws, where
// the program's own meeting links and https links stay clickable under their labels. Nothing
// here loads or opens anything.
class SummaryMarkdownShown {
 public:
  // One run of a shown line: plain text, or a link's label with its address.
  struct Run {
    QString Text;
    QString Link;
    bool operator==(const Run&) const = default;
  };

  SummaryMarkdownShown() = delete;

  // The line without bold markers, and with every meeting link written as its label.
  static QString Readable(const QString& line);
  // The line as Readable makes it, cut into runs: a meeting link is its label with its address,
  // and so is a Markdown link to an https address; every other link stays text as written.
  static std::vector<Run> Runs(const QString& line);
  // Trimmed, the text starts with "[" and ends with "]": the summary's facts, not Markdown.
  static bool IsFactLayer(const QString& markdown);
  // Whether the view acts on a link: the program's meeting links and https addresses.
  static bool Followed(const QString& link);
};
