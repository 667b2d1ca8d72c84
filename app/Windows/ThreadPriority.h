#pragma once

// Raises the calling thread's priority by `steps` levels where the system allows it. An
// unprivileged user is refused on Linux; the thread then runs on at the priority it had.
void TryRaiseThreadPriority(int steps);
