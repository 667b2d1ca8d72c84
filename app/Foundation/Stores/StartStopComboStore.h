#pragma once

#include <QtCore/QString>

#include <nlohmann/json.hpp>

#include <optional>

// The combination that starts and stops live subtitles, in "subtitle-hotkey.json". A stored
// {"keyCode": 0} means the user took the combination away; a missing or unreadable file means the
// default.
class StartStopComboStore {
 public:
  StartStopComboStore();
  explicit StartStopComboStore(QString path);

  // The combination, or none when subtitles have none.
  std::optional<nlohmann::json> Load() const;
  // None stores "no combination". File failures are ignored.
  void Save(const std::optional<nlohmann::json>& combination) const;
  // Deletes the file, so the default holds again; file failures are ignored.
  void ResetToDefault() const;

  // Ctrl+Alt+S.
  static nlohmann::json Default();

 private:
  QString path_;
};
