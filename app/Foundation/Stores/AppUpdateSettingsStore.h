#pragma once

#include <QtCore/QString>

#include <nlohmann/json.hpp>

#include <optional>

// Whether the program checks for updates by itself and when it last checked, in "app-update.json".
// Members this program does not know are kept when a setter rewrites the file.
class AppUpdateSettingsStore {
 public:
  AppUpdateSettingsStore();
  explicit AppUpdateSettingsStore(QString path);

  // "autoCheck"; on when the file, the member or a truth value is missing.
  bool AutomaticallyChecks() const;
  void SetAutomaticallyChecks(bool value) const;
  // "lastCheckAt" in seconds since 1970-01-01 UTC; none when never checked or not a finite number.
  std::optional<double> LastCheckAt() const;
  void RecordCheck(double seconds) const;

  // The stored object; none for a missing or unreadable file or a root of another kind.
  std::optional<nlohmann::json> Load() const;
  // Writes the object; file failures are ignored.
  void Save(const nlohmann::json& object) const;

 private:
  void Set(const char* member, const nlohmann::json& value) const;

  QString path_;
};
