#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>
#include <vector>

#include "Hud/HudDraftLine.h"

// Reveals a growing live draft word by word: a burst of new words appears within 350 ms, the
// first at once and the rest one by one. Driven by the shell's pump; needs no timer of its own.
class DraftReveal {
 public:
  struct Shown {
    bool Changed = false;
    std::optional<DraftLine> Line;
    bool operator==(const Shown&) const = default;
  };

  // A new draft at `now` (milliseconds); `instant` shows it whole at once.
  void Offer(const std::optional<DraftLine>& line, std::int64_t now, bool instant);
  // The part of the draft to show at `now`, and whether it differs from the last answer.
  Shown Current(std::int64_t now);

 private:
  QStringList words_;
  std::vector<qsizetype> ends_;
  std::optional<DraftLine> line_;
  std::int64_t start_ = 0;
  double interval_ = 0;
  int shownAtStart_ = 0;
  int lastReported_ = -1;
};
