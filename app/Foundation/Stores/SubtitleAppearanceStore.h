#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

#include "Foundation/CoreSettingsFile.h"

// The process-wide event of the subtitle appearance files. Raised on the thread that saved, after
// the file was written.
class SubtitleAppearanceEvents : public QObject {
  Q_OBJECT

 Q_SIGNALS:
  // A subtitle appearance file was written, by whichever part of the program.
  void Saved();
};

// The live subtitles' appearance in "subtitles.json", in the core's canonical form. The first read
// without a file writes the first-run appearance of the interface language; a file the core cannot
// decode is set aside as ".broken" and the core's plain default used.
class SubtitleAppearanceStore {
 public:
  SubtitleAppearanceStore();
  // A blank interface language gives the older fixed first-run appearance.
  explicit SubtitleAppearanceStore(QString path, QString interfaceLanguage = {});

  static SubtitleAppearanceEvents& Events();

  // The decoded appearance. A file that cannot be checked, read or first written fails as an I/O
  // failure naming it; a refusal of the core while building the first-run appearance reaches the
  // caller.
  QString Load();
  // Clamps, encodes and stores the appearance, then raises Saved; an empty text and every failure
  // reach the caller, and then nothing is raised.
  void Save(const QString& canonicalJson) const;
  QString SetAside() const { return file_.SetAside(); }
  const std::optional<QString>& SetAsideBrokenFile() const { return file_.SetAsideBrokenFile(); }

  const QString& Path() const { return file_.Path(); }

 private:
  QString path_;
  QString interfaceLanguage_;
  CoreSettingsFile file_;
};
