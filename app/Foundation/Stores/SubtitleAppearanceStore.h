#pragma once

#include <QtCore/QString>

#include <optional>

#include "Foundation/CoreSettingsFile.h"

// The live subtitles' appearance in "subtitles.json", in the core's canonical form. The first read
// without a file writes the first-run appearance of the interface language; a file the core cannot
// decode is set aside as ".broken" and the core's plain default used.
class SubtitleAppearanceStore {
 public:
  SubtitleAppearanceStore();
  // A blank interface language gives the older fixed first-run appearance.
  explicit SubtitleAppearanceStore(QString path, QString interfaceLanguage = {});

  // The decoded appearance. A file that cannot be checked, read or first written fails as an I/O
  // failure naming it; a refusal of the core while building the first-run appearance reaches the
  // caller.
  QString Load();
  // Clamps, encodes and stores the appearance; an empty text and every failure reach the caller.
  void Save(const QString& canonicalJson) const;
  QString SetAside() const { return file_.SetAside(); }
  const std::optional<QString>& SetAsideBrokenFile() const { return file_.SetAsideBrokenFile(); }

  const QString& Path() const { return file_.Path(); }

 private:
  QString path_;
  QString interfaceLanguage_;
  CoreSettingsFile file_;
};
