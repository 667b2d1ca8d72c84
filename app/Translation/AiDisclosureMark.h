#pragma once

#include <QtCore/QString>

// Marks generated text that leaves the program: a long enough summary gets the disclosure line.
class AiDisclosureMark {
 public:
  // The Markdown, with a blank line and the disclosure in `language` appended when the core asks
  // for one at its length; an empty text as it is. A null text is an argument failure
  // ("markdown"); a refusal of the core is a `CoreRefusedException`.
  static QString ForExport(const QString& markdown, const QString& language);
};
