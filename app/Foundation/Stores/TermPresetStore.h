#pragma once

#include <QtCore/QString>

#include <nlohmann/json.hpp>

class Strings;

// The term presets: the read-only ones shipped in "TermPresets" beside the program and the user's
// own in "term-presets" of the data folder, one "<id>.json" per preset. The store lists, writes and
// deletes files; what a preset holds and which of its terms apply is the core's business.
class TermPresetStore {
 public:
  TermPresetStore();
  TermPresetStore(QString userFolder, QString builtInFolder);

  // The user's presets first, then the built-in ones no user preset hides by its "id". A preset
  // whose "id" is not a text fails the listing (StoreException, WrongKind).
  nlohmann::json Everything() const;
  // The preset objects of one folder in file-name order; unreadable and malformed files are skipped,
  // a damaged file of the user's folder is set aside.
  nlohmann::json Read(const QString& folder) const;
  bool IsBuiltIn(const QString& id) const;
  bool IsMine(const QString& id) const;
  // The name a preset is shown by: a built-in one the user holds no file of by its interface text
  // (the core's name prefix followed by the id), so that it reads in the interface's language;
  // any other, and a built-in one without such a text, by its "name", else its id.
  QString ShownName(const nlohmann::json& preset, const Strings& strings) const;
  // An empty id throws std::invalid_argument, an id the core calls unsafe SystemFailureException
  // (Refused); file failures reach the caller as StoreException.
  void Save(const QString& id, const nlohmann::json& preset) const;
  // An unsafe id does nothing, and so does a file that cannot be deleted.
  void Forget(const QString& id) const;

  // The terms that apply, from the user's presets; a core refusal gives none.
  nlohmann::json ActiveTermList(const QString& presetId, const QString& language, bool includesGeneral) const;
  // The text with every planned fix applied, questions included; unchanged when nothing applies or
  // the core refuses.
  QString SubstituteBlindly(const QString& text, const QString& presetId, const QString& language,
                            bool includesGeneral) const;

  const QString& UserFolder() const { return userFolder_; }
  const QString& BuiltInFolder() const { return builtInFolder_; }

 private:
  QString FileIn(const QString& folder, const QString& id) const;

  QString userFolder_;
  QString builtInFolder_;
};
