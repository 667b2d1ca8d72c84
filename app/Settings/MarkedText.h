#pragma once

#include <QtCore/QString>

#include <vector>

// The light markup of hint texts: "**bold**" and "[shown](target)", whose target is dropped.
namespace MarkedText {

enum class Style { Plain, Bold, Item };

struct Run {
  QString Text;
  Style Look = Style::Plain;
  bool operator==(const Run&) const = default;
};

// The runs of the text, scanned from its start; an unclosed "**" leaves the rest plain, a "[" not
// followed by "](…)" stays a plain "[".
std::vector<Run> Runs(const QString& text);

}  // namespace MarkedText
