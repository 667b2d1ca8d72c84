#pragma once

#include <QtCore/QString>

#include <nlohmann/json.hpp>

#include <vector>

// The term presets: the built-in ones in a read-only folder beside the program and the user's own,
// one file "<id>.json" per preset in a user folder. A user preset replaces a built-in one of the
// same id.
class TermPresetStore {
 public:
  TermPresetStore(QString userFolder, QString builtInFolder);

  // The built-in presets, then the user's, each folder's files in name order; a user preset takes
  // the place of a built-in one with its id. Files that do not read as an object with an "id" are
  // left out.
  std::vector<nlohmann::json> All() const;
  bool IsUsers(const QString& id) const;
  // Writes the preset under its "id"; an id the core does not count as a safe file name throws
  // std::invalid_argument, file failures reach the caller as StoreException.
  void Save(const nlohmann::json& preset) const;
  void Delete(const QString& id) const;
  const QString& UserFolder() const { return userFolder_; }

 private:
  QString PathOf(const QString& id) const;

  QString userFolder_;
  QString builtInFolder_;
};
