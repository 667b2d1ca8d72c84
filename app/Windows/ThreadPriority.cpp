#include "Windows/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

void TryRaiseThreadPriority(int steps) {
  // On Linux a thread's priority is its own nice value: lower is more urgent, -20 the most.
  const auto thread = static_cast<id_t>(::gettid());
  errno = 0;
  const int nice = ::getpriority(PRIO_PROCESS, thread);
  if (nice == -1 && errno != 0) return;
  ::setpriority(PRIO_PROCESS, thread, std::max(nice - steps, -20));  // a refusal changes nothing
}
