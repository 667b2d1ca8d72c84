#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

// A phrase the word look-up window keeps to look up again: a name, a text and a direction.
struct PhrasePreset {
  QString Id;
  QString Name;
  QString Text;
  QString From;
  QString To;

  bool operator==(const PhrasePreset&) const = default;
};

// The saved phrases, one file "<id>.json" per phrase in "phrase-presets" of the data folder.
class PhrasePresetStore {
 public:
  PhrasePresetStore();
  explicit PhrasePresetStore(QString folder);

  // Every readable phrase, by file path; a file that cannot be read, does not parse or has no id
  // is skipped.
  QList<PhrasePreset> All() const;
  // An unsafe id throws std::invalid_argument; file failures reach the caller as StoreException.
  void Save(const PhrasePreset& preset) const;
  void Delete(const QString& id) const;
  // An id the core makes of the name that no stored phrase has yet and that no system opens as a
  // device ("con", "nul", "com1", …).
  QString MakeIdentifier(const QString& name) const;

  // One plain file name: never empty, "." or "..", and without separators or characters that
  // file names cannot hold.
  static bool IsSafeIdentifier(const QString& id);
  QString PathOf(const QString& id) const;

 private:
  QString folder_;
};
