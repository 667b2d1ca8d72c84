#pragma once

#include <QtCore/QString>

#include <optional>

#include "Foundation/CoreSettingsFile.h"

// The dictation settings in "dictation-settings.json": the core's record in its stored form, plus
// what only this program knows: the consent to dictation combinations with the Windows key
// ("winSpaceConsent") and the program's own default combinations, which replace the core's. The
// secretary combinations live in the press-action store, never here.
class DictationSettingsStore {
 public:
  DictationSettingsStore();
  explicit DictationSettingsStore(QString path);

  // The normalised settings; the defaults for a missing, unreadable or refused file, which stays
  // as it is until the next Save.
  QString Load();
  // Normalises and stores the settings; a text without a consent keeps the stored one. Every
  // failure reaches the caller and nothing is written.
  void Save(const QString& canonicalJson) const;

  // The core's defaults with this program's combinations for the given consent.
  static QString Defaults(bool consent);
  // The record as the core decodes and clamps it, with the program's combinations where none are
  // set. A text that is not a JSON object fails as a malformed store.
  static QString Normalize(const QString& text);
  // The settings key of a dictation action's combination, or none.
  static std::optional<QString> FieldFor(const QString& action);

  const QString& Path() const { return file_.Path(); }

 private:
  CoreSettingsFile file_;
};
