#pragma once

#include <QtCore/QString>

#include <optional>

#include "Windows/InstantTargetMemory.h"

// What a pinned translation can replace: the field it was read from, its text and where it was
// read ("accessibility" or "selection").
struct PinnedSource {
  std::optional<InstantTargetMemory> Target;
  QString Text;
  QString Place;
};
