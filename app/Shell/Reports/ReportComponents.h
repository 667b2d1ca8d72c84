#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// The program's installed models and engines, as a dictation report lists them.
class ReportComponents {
 public:
  // What the list is made of.
  struct Installed {
    bool Recognition = false;
    // The tuned recognition model in use: its id and revision; none for the bundled one.
    std::optional<std::pair<QString, QString>> TunedRecognition;
    // The chosen local language model.
    std::optional<QString> StyleModel;
    bool TermJudge = false;
    QString TermJudgeId;
    // The installed translation models' folders, relative to the translation models folder.
    QStringList Translations;
    bool BuiltInTranslation = false;
  };

  // A JSON array of {"name", "version"}.
  static QString Json(const Installed& installed);
  // What is installed for this user now; a part that cannot be read counts as not installed.
  static Installed OfThisInstall();
};
