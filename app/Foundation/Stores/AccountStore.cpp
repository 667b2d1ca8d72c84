/*
 * Keeps two texts in one small JSON file and reads it anew on each call, so nothing is cached. A
 * missing file, a store failure and a value that is not text look alike to the reader, while a
 * failed write is passed on.
 */
#include "Foundation/Stores/AccountStore.h"

#include <nlohmann/json.hpp>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/StoreFile.h"

AccountStore::AccountStore() : AccountStore(AppFolders::InRoot(QStringLiteral("account.json"))) {}

AccountStore::AccountStore(QString path) : path_(std::move(path)) {}

QString AccountStore::Read(const QString& key) const {
  try {
    if (!StoreFile::Exists(path_)) return QString();
    const nlohmann::json account = StoreFile::ReadObject(path_);
    const auto found = account.find(key.toStdString());
    if (found == account.end() || !found->is_string()) return QString();
    return QString::fromStdString(found->get_ref<const std::string&>());
  } catch (const StoreException&) {
    return QString();
  }
}

void AccountStore::Remember(const QString& email, const QString& name) const {
  // The object is built from nothing, so members other than these two do not survive a save.
  nlohmann::ordered_json account;
  account["email"] = email.toStdString();
  account["name"] = name.toStdString();
  StoreFile::WriteThrough(path_, path_ + QStringLiteral(".new"), QString::fromStdString(account.dump()));
}

void AccountStore::Forget() const {
  StoreFile::DeleteQuietly(path_);
}
