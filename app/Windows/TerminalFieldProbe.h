#pragma once

#include <QtCore/QString>

#include <optional>

// Whether a focused field is a terminal's input, from its class name and its label.
struct TerminalFieldProbe {
  std::optional<QString> ClassName;
  std::optional<QString> Label;

  // The class name holds the piece "xterm-helper-textarea".
  bool ClassMatches() const;
  // The label is "terminal" (or its Italian, Russian or Ukrainian word), alone or followed by
  // something other than a letter.
  bool LabelMatches() const;
  bool operator==(const TerminalFieldProbe&) const = default;
};
