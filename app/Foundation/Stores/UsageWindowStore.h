#pragma once

#include <QtCore/QString>

#include <nlohmann/json.hpp>

// The open usage-counting window ("usage-window.json") or its onboarding queue
// ("usage-onboarding.json"): one JSON object whose keys belong to the core's usage entries.
class UsageWindowStore {
 public:
  UsageWindowStore();
  explicit UsageWindowStore(QString path);

  // The stored object, or a new empty one when there is none to read.
  nlohmann::json Load() const;
  // Writes the object through path + ".tmp"; false on an input/output failure. A null window is
  // refused.
  bool TrySave(const nlohmann::json& window) const;
  // Deletes path + ".tmp", then the file; false on an input/output failure.
  bool TryClear() const;
  // The store of "usage-onboarding.json" in this store's folder.
  UsageWindowStore OnboardingQueue() const;

 private:
  QString path_;
};
