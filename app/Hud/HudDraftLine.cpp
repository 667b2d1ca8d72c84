/*
 * Tests whether a draft is blank and shifts overflowing text left: room 100 and content 130 give
 * -30.
 */
#include "Hud/HudDraftLine.h"

#include <algorithm>

namespace HudDraftLine {

bool IsHidden(const std::optional<DraftLine>& line) {
  return !line || (line->Confirmed.trimmed().isEmpty() && line->Tail.trimmed().isEmpty());
}

double Offset(double available, double content) { return std::min(0.0, std::max(0.0, available) - std::max(0.0, content)); }

}  // namespace HudDraftLine
