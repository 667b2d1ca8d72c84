#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>

#include "Demonstrations/DemoKeyboardEngine.h"
#include "Foundation/AbbreviationEdits.h"
#include "Foundation/CoreBridge.h"
#include "Foundation/KeyboardTransformations.h"

// The state behind the keyboard lessons: the practice text, a practice copy of the smart
// keyboard's settings, the layout pair, the status under the field and one step of undo. What it
// changes lives only here: the user's own settings are never read or written.
class DemoKeyboardModel {
 public:
  explicit DemoKeyboardModel(QString lessonVisual, std::unique_ptr<DemoKeyboardEngine> engine = nullptr);

  const QString& Visual() const { return visual_; }
  const QString& Text() const { return text_; }
  const std::optional<QString>& Before() const { return before_; }
  const QString& Status() const { return status_; }
  const QString& Pair() const { return pair_; }
  const QString& App() const { return app_; }
  void SetApp(const QString& app) { app_ = app; }
  const CoreBridge::Json& Settings() const { return settings_; }
  DemoKeyboardEngine& Engine() { return *engine_; }

  bool CanUndo() const;
  bool AppExcluded() const;
  bool FixTypos() const;
  QStringList AddedAbbreviations(const QString& language) const;
  // The non-empty texts of a list in the settings.
  QStringList Strings(const char* key) const;

  void Reset();
  void LoadExample();
  void ChoosePair(const QString& pair);
  void SetFixTypos(bool on);
  void Edit(const QString& text);
  void FinishWord(const QString& separator);
  void ConvertLastWord();
  void Undo();
  KeyboardTransformations::Saved SaveTransformation(const QString& source, const QString& result);
  void RemoveTransformation(const QString& source);
  AbbreviationEdits::Verdict AddAbbreviation(const QString& abbreviation, const QString& language);
  void RemoveAbbreviation(const QString& abbreviation, const QString& language);
  bool PrepareAbbreviation(const QString& abbreviation, const QString& language);
  void SetAppExcluded(bool on);
  bool AddExcludedWord(const QString& word);
  void RemoveExcludedWord(const QString& word);

 private:
  void Normalise();
  void ProcessBoundary();
  void Record(const QString& before, const std::optional<QString>& result, bool excluded);
  void WriteStrings(const char* key, const QStringList& texts);

  QString visual_;
  std::unique_ptr<DemoKeyboardEngine> engine_;
  CoreBridge::Json settings_;
  QString text_;
  std::optional<QString> before_;
  QString status_;
  QString pair_;
  QString activeLayout_;
  QString app_;
  struct UndoStep {
    QString Before;
    QString After;
  };
  std::optional<UndoStep> undo_;
};
