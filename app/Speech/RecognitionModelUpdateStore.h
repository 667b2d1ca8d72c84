#pragma once

#include <QtCore/QString>

#include <nlohmann/json.hpp>

#include <optional>

// The user's answers to recognition model update offers, in the record the core keeps.
class RecognitionModelUpdateStore {
 public:
  static constexpr auto kFileName = "recognition-model-update.json";

  explicit RecognitionModelUpdateStore(QString path);

  // The stored record; none when the file is missing or not a JSON object.
  std::optional<nlohmann::json> Load() const;
  // Records the answer for `revision` through the core and stores the record it gives.
  void Record(const QString& revision, bool update, double now) const;

 private:
  QString path_;
};
