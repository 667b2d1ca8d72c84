#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <optional>

// The progress of the first set-up of the translation languages, in
// "translation-languages-migration.json".
class TranslationLanguagesStore {
 public:
  struct Marker {
    std::int32_t Version = 0;                         // 1 once a selection was persisted completely
    std::optional<QString> FreshInterfaceLanguage;    // the interface language when a fresh install was seen
    std::optional<bool> SelectionIsDurable;           // a selection's style was written while pending
    bool operator==(const Marker&) const = default;
  };

  // (0, none, none) for a missing or unreadable file and for absent members; a root that is not an
  // object, or a member of another kind, fails with its store failure kind.
  static Marker ReadMarker(const QString& path);
  // Writes {"version", "freshInterfaceLanguage", "selectionIsDurable"} through path + ".tmp";
  // input/output failures and access denied are ignored.
  static void WriteMarker(const QString& path, const Marker& marker);
};
