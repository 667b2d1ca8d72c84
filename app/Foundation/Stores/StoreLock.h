#pragma once

#include <QtCore/QString>

#include <chrono>

// Holds "<path>.lock" beside a store for one read-change-write, so that writers in other
// processes, or on other threads of this one, wait instead of losing each other's changes. The
// lock file stays: removing it would let two writers lock two different files.
class StoreLock {
 public:
  // A writer holds the lock for one read-change-write of a small file, milliseconds, and a few
  // writers at once take their turns well within this; one that holds it longer hangs or was
  // stopped. Waiting on would hold the writer's caller, a window or the program's exit, for as
  // long as that writer stays stopped.
  static constexpr std::chrono::milliseconds MaximumWait{5000};

  // Waits at most MaximumWait for the lock, then fails as a write that cannot be made does
  // (StoreException, Io), so that the store is left as it was. Once a lock of the process has been
  // waited for in vain, it is tried only once until it is taken again, so that a run of writes is
  // held up by one wait. Anything at the lock's path that is not a regular file (a folder, a link)
  // can never be locked: it is set aside as a damaged store is, and a new lock file takes its
  // place; so is a lock file that cannot even be read. A lock file that may only be read still
  // locks. A lock file that cannot be made throws the StoreException that says why.
  explicit StoreLock(const QString& path);
  ~StoreLock();
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

 private:
  int descriptor_;
};
