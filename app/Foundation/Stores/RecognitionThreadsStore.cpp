/*
 * Stores one number and keeps it between 1 and a maximum fixed at construction. It is clamped on
 * reading as well as on writing, so with a maximum of 4 a stored 16 loads as 4, while the file
 * keeps its 16 until the next save.
 */
#include "Foundation/Stores/RecognitionThreadsStore.h"

#include <QtCore/QThread>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/StoreFile.h"

// The floor of 1 holds even for a given count of 0, because std::clamp needs a lower bound no
// greater than its upper one.
RecognitionThreadsStore::RecognitionThreadsStore(std::optional<QString> path, std::optional<std::int32_t> processorCount)
    : path_(path ? std::move(*path) : AppFolders::InRoot(QStringLiteral("recognition-threads.json"))),
      maximum_(std::max(1, processorCount.value_or(QThread::idealThreadCount()))) {}

std::int32_t RecognitionThreadsStore::Default() const { return std::min(2, maximum_); }

std::int32_t RecognitionThreadsStore::Load() const {
  try {
    if (!StoreFile::Exists(path_)) return Default();
    const auto threads = StoreFile::Read<std::int32_t>(StoreFile::ReadObject(path_), "threads");
    if (!threads) return Default();
    return std::clamp(*threads, 1, maximum_);
  } catch (const StoreException&) {
    return Default();
  }
}

void RecognitionThreadsStore::Save(std::int32_t threads) const {
  const nlohmann::json stored{{"threads", std::clamp(threads, 1, maximum_)}};
  StoreFile::Write(path_, QString::fromStdString(stored.dump()));
}

void RecognitionThreadsStore::ResetToDefault() const {
  StoreFile::DeleteQuietly(path_);
}
