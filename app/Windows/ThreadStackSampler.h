#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <pthread.h>
#include <vector>

// Samples the call stack of one thread of this process from another thread, without the target's
// help: a signal interrupts the target, whose handler records the return addresses into memory
// prepared when the sampler was made. The sampling thread waits at most 250 ms for it.
class ThreadStackSampler {
 public:
  static constexpr int MaxFrames = 96;
  static constexpr int GuardMs = 250;

  // A sampler of the calling thread; none when its stack cannot be described.
  static std::unique_ptr<ThreadStackSampler> ForCurrentThread();
  static constexpr bool IsSupported = true;

  ~ThreadStackSampler();
  ThreadStackSampler(const ThreadStackSampler&) = delete;
  ThreadStackSampler& operator=(const ThreadStackSampler&) = delete;

  // The target's instruction addresses, innermost first; empty when nothing could be taken, on the
  // target thread itself and after Dispose.
  std::vector<std::uintptr_t> Capture();
  // "module.so+0x1f", or "0x…" for an address outside every module.
  static QString Describe(std::uintptr_t address);
  void Dispose();

  // What one capture hands between the sampling thread and the signal handler (in the source).
  struct Slot;

 private:
  explicit ThreadStackSampler(pthread_t target);

  pthread_t target_;
  std::unique_ptr<Slot> slot_;
  bool disposed_ = false;
};
