#pragma once

#include <QtCore/QString>

// One free text per restyling flavour, "<name>.txt" in "style-flavors" of the data folder.
class StyleFlavorStore {
 public:
  StyleFlavorStore();
  explicit StyleFlavorStore(QString folder);

  // The whole text as written; "" for an unsafe name, a missing file or a file that cannot be read.
  QString Load(const QString& name) const;
  // A blank text deletes the flavour's file. An unsafe name, and any file failure, change nothing.
  void Save(const QString& name, const QString& text) const;
  // Not empty, and letters and digits only, of any script.
  static bool Safe(const QString& name);

 private:
  QString PathOf(const QString& name) const;

  QString folder_;
};
