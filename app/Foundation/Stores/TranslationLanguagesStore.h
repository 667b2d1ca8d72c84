#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>
#include <optional>

#include "Foundation/CoreBridge/TranslationLanguagesAndReadiness.h"
#include "Foundation/Stores/HoverSettingsStore.h"
#include "Foundation/Stores/SubtitleAppearanceStore.h"
#include "Foundation/Stores/TranslationStyleStore.h"

// The user's translation languages, spread over the translation style, the subtitle target and the
// hover direction: read as one selection, changed only as the core decides, and written back part
// by part. Also the progress of their first set-up, in "translation-languages-migration.json".
class TranslationLanguagesStore {
 public:
  // Over the three settings files of the data folder and its marker.
  TranslationLanguagesStore();
  TranslationLanguagesStore(TranslationStyleStore style, SubtitleAppearanceStore subtitles, HoverSettingsStore hover,
                            QString markerPath = {});

  CoreBridge::LanguagesSelection Current();
  // The first set-up of the selection: a fresh install's defaults for the interface language, an
  // older installation's settings migrated, or else the parts aligned; later calls only align
  // while that set-up is not finished. Persisted and told.
  CoreBridge::LanguagesSelection Prepare(const QString& interfaceLanguage);
  // No selection was completed yet on a data folder that had none of the three files, or whose
  // fresh install stopped before its style was written.
  bool IsFreshInstallPending() const;
  // The core's "add" or "remove" of the language on the current selection, persisted and told. A
  // target that a removal moves onto a language the user speaks (the subtitles' "sourceLanguages")
  // goes on to the first chosen language they do not speak, when one is left.
  CoreBridge::LanguagesSelection Add(const QString& language);
  CoreBridge::LanguagesSelection Remove(const QString& language);
  // The core's "align" of the current selection with the parts given, persisted and told.
  CoreBridge::LanguagesSelection Align(const std::optional<QString>& subtitleTarget,
                                       const std::optional<QString>& hoverFrom = std::nullopt,
                                       const std::optional<QString>& hoverTo = std::nullopt);
  // Writes the style, then the subtitle target, then the hover direction, stopping at the first
  // part that does not read back as written.
  void Persist(const CoreBridge::LanguagesSelection& selection);
  // After each persisted change, with the new selection, on the thread that saved.
  std::function<void(const CoreBridge::LanguagesSelection&)> LanguagesChanged;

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

 private:
  CoreBridge::LanguagesSelection Applied(const QString& action, const CoreBridge::LanguagesSelection& selection,
                                         const QString& language, const QString& interfaceLanguage = {},
                                         bool interfaceDefaults = false);
  CoreBridge::LanguagesSelection Committed(const CoreBridge::LanguagesSelection& selection);
  bool AnySettingsFile() const;
  // Records that a selection's style was written while pending; answers what the marker says.
  bool MarkDurable() const;

  TranslationStyleStore style_;
  SubtitleAppearanceStore subtitles_;
  HoverSettingsStore hover_;
  QString markerPath_;
  bool pending_ = false;
  bool prepared_ = false;
};
