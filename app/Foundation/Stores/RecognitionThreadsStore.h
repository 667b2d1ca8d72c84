#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <optional>

// The recogniser's thread count in "recognition-threads.json", between 1 and the processor count.
class RecognitionThreadsStore {
 public:
  // By default the data folder's file and the system's processor count.
  explicit RecognitionThreadsStore(std::optional<QString> path = std::nullopt,
                                   std::optional<std::int32_t> processorCount = std::nullopt);

  std::int32_t Maximum() const { return maximum_; }
  // Two threads, or fewer on a smaller machine.
  std::int32_t Default() const;
  // The stored count within 1 .. Maximum; the default for a missing or unreadable file.
  std::int32_t Load() const;
  // Writes the count brought within 1 .. Maximum; a failure reaches the caller.
  void Save(std::int32_t threads) const;
  // File failures are ignored.
  void ResetToDefault() const;

 private:
  QString path_;
  std::int32_t maximum_;
};
