/*
 * Keeps one JSON object in a file and turns store failures into an empty object or false, so
 * callers need not catch StoreException.
 */
#include "Foundation/Stores/UsageWindowStore.h"

#include <QtCore/QFileInfo>

#include <stdexcept>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/StoreFile.h"

UsageWindowStore::UsageWindowStore() : UsageWindowStore(AppFolders::InRoot(QStringLiteral("usage-window.json"))) {}

UsageWindowStore::UsageWindowStore(QString path) : path_(std::move(path)) {}

nlohmann::json UsageWindowStore::Load() const {
  try {
    if (StoreFile::Exists(path_)) return StoreFile::ReadObject(path_);
  } catch (const StoreException&) {
  }
  return nlohmann::json::object();
}

bool UsageWindowStore::TrySave(const nlohmann::json& window) const {
  // Thrown outside the try block, so a null window reaches the caller as an exception and not as
  // false.
  if (window.is_null()) throw std::invalid_argument("window");
  try {
    StoreFile::WriteThrough(path_, path_ + QStringLiteral(".tmp"), QString::fromStdString(window.dump()));
    return true;
  } catch (const StoreException&) {
    return false;
  }
}

bool UsageWindowStore::TryClear() const {
  try {
    // The temporary file goes first: if deleting it fails, the stored window is still in place
    // when false is returned.
    StoreFile::Delete(path_ + QStringLiteral(".tmp"));
    StoreFile::Delete(path_);
    return true;
  } catch (const StoreException&) {
    return false;
  }
}

UsageWindowStore UsageWindowStore::OnboardingQueue() const {
  return UsageWindowStore(QFileInfo(path_).path() + QStringLiteral("/usage-onboarding.json"));
}
