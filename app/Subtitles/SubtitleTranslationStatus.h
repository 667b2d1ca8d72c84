#pragma once

#include <QtCore/QString>

#include <optional>

#include "Foundation/CoreBridge/TranslationLanguagesAndReadiness.h"

class Strings;

// The one-line status of subtitle translation into the chosen target: ready, downloading with its
// progress, or missing with an offer to download it.
struct SubtitleTranslationStatus {
  bool Visible = false;
  QString Text;
  QString ActionText;  // empty when there is nothing to offer
  bool operator==(const SubtitleTranslationStatus&) const = default;

  // `translationFailed`: the last translation of the running subtitles (or meeting) failed.
  static SubtitleTranslationStatus Line(const Strings& strings,
                                        const std::optional<CoreBridge::TranslationLanguageSummary>& summary,
                                        bool translationFailed);
  // A download the user asked for failed, with the offer to try again.
  static SubtitleTranslationStatus DownloadFailed(const Strings& strings);
};
