#pragma once

#include <atomic>
#include <cstdint>

// One per run, shared by the UI thread, which sets it, and the recognition worker, which reads it.
struct StopFlag {
  // The run's press mode at the stop.
  std::atomic<std::int32_t> Mode{0};
  // The run's capture is closed: the worker leaves its loop.
  std::atomic<bool> CaptureClosed{false};
  // Voice commands may be applied to the final text.
  std::atomic<bool> VoiceCommands{false};
  // The run is stopping: no new audio is pumped.
  std::atomic<bool> StopRequested{false};
};
