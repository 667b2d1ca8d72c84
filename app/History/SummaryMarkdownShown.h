#pragma once

#include <QtCore/QString>

// How a summary's Markdown line is shown: its readable text. Nothing here loads or opens anything.
class SummaryMarkdownShown {
 public:
  SummaryMarkdownShown() = delete;

  // The line without bold markers, and with every meeting link written as its label.
  static QString Readable(const QString& line);
  // Trimmed, the text starts with "[" and ends with "]": the summary's facts, not Markdown.
  static bool IsFactLayer(const QString& markdown);
};
