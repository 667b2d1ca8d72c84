#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

#include "Foundation/DataPlace.h"

// Where the program keeps its per-user data. Every store, installer and log builds its paths from
// here; the paths are given whether or not the folders exist.
class AppFolders {
 public:
  AppFolders() = delete;

  // The data folder: the XDG data home joined with "Pelkovox", fixed for the process.
  static QString Root();
  // A file or folder directly in the data folder.
  static QString InRoot(const QString& name);
  // Whether a new file can be written in the data folder now (a read-only or full disk cannot).
  static bool RootTakesFiles();
  // Whether `path` (a file that need not exist yet) is the data folder or lies inside it, links
  // followed: a report written there could overwrite one of the program's own files.
  static bool Holds(const QString& path);
  // The absolute path with every link of its existing part resolved, a link whose target does not
  // exist yet too (a file written through it lands at the target); the part that does not exist
  // yet is taken as written.
  static QString Resolved(const QString& path);

  static QString get_RecognitionModels();
  static QString get_TranslationModels();
  static QString get_IntelligenceModels();
  // The speaker-embedding model file, where its installer puts it under the recognition models
  // folder. Fails when the core's manifest cannot be read or does not list exactly one file.
  static QString get_SpeakerModelFile();

  // The folder of a translation model id ("en-ru/opus"). An id that could lead outside the
  // translation models folder (an empty, "." or ".." segment, an absolute or drive form) is refused.
  static QString TranslationModelFolder(const QString& id);

  // The installed translation model ids "A/B" (two levels of folders, neither a link nor hidden), in
  // ordinal order.
  static QStringList InstalledTranslationModels(const std::optional<QString>& modelsFolder = std::nullopt);

  // The places that hold one kind of user data, as the core names the kind.
  static QList<DataPlace> PlacesFor(const QString& kind);
};
