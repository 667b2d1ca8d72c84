#pragma once

#include <QtCore/QString>

#include <optional>

// The live draft as the HUD shows it: the confirmed text followed directly by the still-changing
// tail.
struct DraftLine {
  QString Confirmed;
  QString Tail;
  bool operator==(const DraftLine&) const = default;
};

namespace HudDraftLine {

// No line, or both texts empty or white space.
bool IsHidden(const std::optional<DraftLine>& line);
// The content's left offset in the available width: 0, or negative so that its end shows.
double Offset(double available, double content);

}  // namespace HudDraftLine
