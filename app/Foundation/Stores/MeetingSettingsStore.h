#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

// The meeting settings in "meetings.json", always in the core's canonical form: whatever is stored
// is read through the core's decoding, and what is saved goes through it again. Nothing is kept in
// memory: every read loads the file again.
class MeetingSettingsStore {
 public:
  MeetingSettingsStore();
  explicit MeetingSettingsStore(QString path);

  // The decoded settings; a missing, unreadable or damaged file decodes as "{}", an answer that is
  // not an object gives an empty one. Reading never changes the file.
  nlohmann::json Load() const;
  // Decodes the settings and writes the answer through "<path>.tmp"; failures reach the caller.
  // Null settings are an argument error naming "settings", raised before the core is asked.
  void Save(const nlohmann::json& settings) const;

  // The texts of an array key; object elements as their JSON text, other elements skipped.
  QStringList Listed(const char* key) const;
  // Adds the value once (on) or removes its first occurrence (off), and saves.
  void Toggle(const char* key, const QString& value, bool on) const;
  // Remembers a refused recording suggestion; an identity is the compact JSON text the core made.
  void Declined(const QString& identity) const;
  // Keeps the refusals whose JSON text passes `keep`; saves only when one went.
  void KeepOnlyDeclines(const std::function<bool(const QString&)>& keep) const;
  void RemoveDecline(const QString& identity) const;
  bool WasDeclined(const QString& identity) const;
  // The folder meetings keep their sound in; "" when they keep none.
  QString AudioFolder() const;

  static nlohmann::json DefaultHotkey();
  // None when the user turned the combination off.
  std::optional<nlohmann::json> Hotkey() const;
  void SetHotkey(const std::optional<nlohmann::json>& hotkey) const;
  bool SavesAudio() const;
  void SetSavesAudio(bool saves) const;
  QString OwnerName() const;
  void SetOwnerName(const QString& name) const;
  QString ChosenFolder() const;
  void SetChosenFolder(const QString& folder) const;

  // The writes above load strictly: a file that exists but cannot be read fails the write rather
  // than be replaced by the defaults and one change.

 private:
  nlohmann::json Current() const;
  void Change(const char* key, nlohmann::json value) const;

  QString path_;
};
