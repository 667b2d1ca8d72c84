#pragma once

#include <QtCore/QString>

#include <nlohmann/json.hpp>

// The meeting settings in "meetings.json", always in the core's canonical form: whatever is stored
// is read through the core's decoding, and what is saved goes through it again.
class MeetingSettingsStore {
 public:
  MeetingSettingsStore();
  explicit MeetingSettingsStore(QString path);

  // The decoded settings; a missing file decodes as "{}", an answer that is not an object gives an
  // empty one. A refusal of the core and file failures reach the caller.
  nlohmann::json Load() const;
  // Decodes the settings and writes the answer through "<path>.tmp"; failures reach the caller.
  void Save(const nlohmann::json& settings) const;

 private:
  QString path_;
};
