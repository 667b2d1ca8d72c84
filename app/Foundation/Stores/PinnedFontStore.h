#pragma once

#include <QtCore/QMap>
#include <QtCore/QString>

// The font sizes of the pinned translation window's parts, in "pinned-fonts.json", each filled in
// and clamped by the core.
class PinnedFontStore {
 public:
  PinnedFontStore();
  explicit PinnedFontStore(QString path);

  // The stored sizes as the core normalises them; the core's sizes for nothing stored when the file
  // is missing or unreadable or the core refuses it. A root that is not an object is a failure.
  QMap<QString, double> Load() const;
  // Sets one part's size, stores the normalised sizes and answers them; file failures are ignored.
  QMap<QString, double> Save(const QString& name, double size) const;
  // File failures are ignored.
  void ResetToDefault() const;

 private:
  QString path_;
};
