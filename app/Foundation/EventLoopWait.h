#pragma once

#include <functional>

// Runs the event loop until `done` answers true, or for `milliseconds` at most; answers `done()`.
// For the exit's waits on work that finishes through the event loop.
bool RunEventsUntil(const std::function<bool()>& done, int milliseconds);
