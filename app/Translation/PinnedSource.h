#pragma once

#include <QtCore/QString>

#include "Windows/InstantTargetMemory.h"

// What a pinned translation can replace: the field it was read from, the text taken from it, and
// how it was taken ("accessibility" or "selection").
struct PinnedSource {
  InstantTargetMemory Window;
  QString Text;
  QString Origin;
};
