#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// One opened offline recogniser of the speech bridge. The engine is not re-entrant, so every call
// on one recogniser is serialised; the wait for that lock and the call itself are timed per thread
// so that a slow engine can be told from a busy one.
class SherpaRecognizer {
 public:
  SherpaRecognizer(const SherpaRecognizer&) = delete;
  SherpaRecognizer& operator=(const SherpaRecognizer&) = delete;
  ~SherpaRecognizer();

  static std::unique_ptr<SherpaRecognizer> Open(const QString& modelFolder, std::int32_t threads,
                                                const QString& hotTermsPath);

  QString Recognize(const float* samples, std::int32_t count, std::int32_t sampleRate);
  // The tokens (a token that begins a word begins with a space) and their start times in seconds.
  std::pair<QStringList, std::vector<float>> TokensWithTimes(const float* samples, std::int32_t count,
                                                             std::int32_t sampleRate);
  void Dispose();

  // This thread's last call: the wait for the lock and the engine's own time, in milliseconds.
  static double LastWaitMilliseconds();
  static double LastRunMilliseconds();

 private:
  explicit SherpaRecognizer(void* handle) : handle_(handle) {}
  void* Handle() const;

  std::mutex lock_;
  void* handle_;
};
