/*
 * Keeps the answers to update offers as one JSON file, which Record reads back, passes through the
 * core and writes again.
 */
#include "Speech/RecognitionModelUpdateStore.h"

#include "Foundation/CoreBridge/ModelUpdateAndDownloads.h"
#include "Foundation/Stores/StoreFile.h"

RecognitionModelUpdateStore::RecognitionModelUpdateStore(QString path) : path_(std::move(path)) {}

std::optional<nlohmann::json> RecognitionModelUpdateStore::Load() const {
  if (!StoreFile::Exists(path_)) return std::nullopt;
  try {
    return StoreFile::ReadJson(path_);
  } catch (const StoreException&) {
    return std::nullopt;
  }
}

void RecognitionModelUpdateStore::Record(const QString& revision, bool update, double now) const {
  // A missing or unreadable record reaches the core as none, so the new answer then starts a fresh
  // record.
  const auto record = CoreBridge::ModelUpdateAnswer(revision, update, Load(), now);
  StoreFile::WriteThrough(path_, path_ + QStringLiteral(".new"), QString::fromStdString(record.dump()));
}
