#pragma once

#include <QtCore/QStringList>

// The orders in which the preset folders are read: by the files' full paths.
class PresetFileOrder {
 public:
  PresetFileOrder() = delete;

  // Compared code unit by code unit.
  static QStringList Ordinal(QStringList paths);
  // Compared as people read them: the language-neutral (root) collation of ICU, whatever the
  // user's locale, so one data folder lists alike everywhere.
  static QStringList Collated(QStringList paths);
};
