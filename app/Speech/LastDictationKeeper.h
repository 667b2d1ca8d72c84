#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

// One of the last dictations, kept so that the user can report a bad one.
struct LastDictation {
  QUuid Id;
  QDateTime StartedAt;
  QString Recognized;
  std::optional<QString> Translated;
  std::optional<QString> TargetLanguage;
  // The audio at 16 kHz; none when it was too long or empty.
  std::optional<std::vector<float>> Samples;
  bool operator==(const LastDictation&) const = default;
};

// Keeps the last three dictations, newest first, in memory only.
class LastDictationKeeper {
 public:
  LastDictationKeeper();

  void Begin();
  void Hear(const std::vector<float>& samples);
  void Finish(const QString& recognized, const std::optional<QString>& translated,
              const std::optional<QString>& targetLanguage);
  std::vector<LastDictation> Snapshot() const;
  void Remove(const QUuid& id);
  // Nothing more is kept until the next `Begin`.
  void Clear();

 private:
  mutable std::mutex lock_;
  std::vector<LastDictation> kept_;
  std::vector<float> audio_;
  std::int64_t limit_;
  bool overflowed_ = false;
  QDateTime startedAt_;
};
