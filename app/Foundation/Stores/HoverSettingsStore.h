#pragma once

#include <QtCore/QString>

#include <optional>

#include "Foundation/CoreSettingsFile.h"

// The hover translation settings in "hover-settings.json", in the core's canonical form. A file the
// core cannot decode is set aside as ".broken" and the default used.
class HoverSettingsStore {
 public:
  HoverSettingsStore();
  explicit HoverSettingsStore(QString path);

  // The decoded settings, or the core's default. A file that cannot be checked or read fails as an
  // I/O failure naming it.
  QString Load();
  // Clamps, encodes and stores the settings; an empty text and every failure reach the caller.
  void Save(const QString& canonicalJson) const;
  QString SetAside() const { return file_.SetAside(); }
  const std::optional<QString>& SetAsideBrokenFile() const { return file_.SetAsideBrokenFile(); }

  const QString& Path() const { return file_.Path(); }

 private:
  CoreSettingsFile file_;
};
