#pragma once

#include <QtCore/QString>

#include "Foundation/CoreSettingsFile.h"

// The translation style in "translation-style.json": the target language ("target") and the style
// ("preset"), in the core's canonical form.
class TranslationStyleStore {
 public:
  TranslationStyleStore();
  explicit TranslationStyleStore(QString path);

  // The decoded style; the core's default for a missing, unreadable or refused file, which stays.
  QString Load();
  // Stores the core's canonical text of the style; every failure reaches the caller.
  void Save(const QString& text) const;

  const QString& Path() const { return file_.Path(); }

 private:
  CoreSettingsFile file_;
};
