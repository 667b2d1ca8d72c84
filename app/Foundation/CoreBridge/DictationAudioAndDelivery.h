#pragma once

#include "Foundation/CoreBridge.h"

// Dictation delivery wrappers: how long to wait for a paste to show.
namespace CoreBridge {

struct PasteTimingRecord {
  std::int32_t RestoreDelayMilliseconds = 0;  // after the paste keystroke, before the first check
  std::int32_t StepMilliseconds = 0;          // between checks
  std::int32_t Attempts = 0;                  // waits; there is one check more
  bool operator==(const PasteTimingRecord&) const = default;
};

char* pelko_paste_confirmation(const std::string& request);

PasteTimingRecord PasteTiming();

}  // namespace CoreBridge
