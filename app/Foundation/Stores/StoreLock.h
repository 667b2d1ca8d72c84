#pragma once

#include <QtCore/QString>

// Holds "<path>.lock" beside a store for one read-change-write, so that writers in other
// processes, or on other threads of this one, wait instead of losing each other's changes. The
// lock file stays: removing it would let two writers lock two different files.
class StoreLock {
 public:
  // Waits for the lock; a lock file that cannot be opened throws the StoreException that says why.
  explicit StoreLock(const QString& path);
  ~StoreLock();
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

 private:
  int descriptor_;
};
