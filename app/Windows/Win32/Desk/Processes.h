#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Windows/Win32/Win32Types.h"

namespace desk {

// Process snapshots and tokens handed out by the desk (under the desk's lock).
struct ProcessObjects {
  struct Snapshot {
    std::vector<PROCESSENTRY32W> rows;
    std::size_t next = 0;
  };
  std::map<HANDLE, Snapshot> snapshots;
  std::map<HANDLE, std::uint32_t> tokens;  // token → process id
  std::int64_t lastStart = 0;

  // A creation time in FILETIME ticks, later than every one handed out before, so that a process
  // id used again is told apart by its start.
  std::int64_t NextStart();
};

}  // namespace desk
