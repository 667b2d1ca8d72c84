#pragma once

#include <QtCore/QString>

#include <cstdint>

// How many minutes the local language model stays loaded after its last use, in
// "local-model-keep.json"; the core normalises every value read or written.
class LocalModelKeepStore {
 public:
  LocalModelKeepStore();
  explicit LocalModelKeepStore(QString path);

  // The stored value normalised; a missing or unreadable file normalises no value. A refusal of
  // the core reaches the caller.
  std::int32_t Load() const;
  // Writes the normalised minutes; a failure reaches the caller.
  void Save(double minutes) const;
  // File failures are ignored.
  void ResetToDefault() const;

 private:
  QString path_;
};
