#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <optional>

#include "Windows/UiaTextReader.h"

// Where the user was when a dictation began (the window in front, its process and the focused
// field), and bringing that place back to the front before the text goes in.
class InstantTargetMemory {
 public:
  // Nothing when nothing usable is in front: no window, the program's own (outside the onboarding
  // practice), a process that cannot be opened, or the front changed while reading.
  static std::optional<InstantTargetMemory> Capture(UiaTextReader* reader);
  // Captures only when the window under the point is the one in front.
  static std::optional<InstantTargetMemory> CaptureUnderCursor(UiaTextReader* reader, double x, double y);

  // True when the window is in front again, its field focused. The object must outlive the task.
  QCoro::Task<bool> Restore() const;
  // The same process still runs: its id was not given to a new one.
  bool ProcessAlive() const;
  QString ToString() const;

  std::shared_ptr<UiaTextReader::UiaTarget> Element;
  HWND Window = nullptr;
  std::uint32_t ProcessId = 0;
  // UTC start of the process in 100 ns ticks since the start of year 1.
  std::int64_t ProcessStart = 0;
};
