#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>

#include "Foundation/CoreBridge.h"

// Measures of dictated text for the usage counters.
namespace UsageMetrics {

// "unknown" for a blank text; otherwise the language the text's letters decide, else the only
// language the user speaks when exactly one is given, else "unknown".
QString SpeechLanguage(const QString& text, const QStringList& speechLanguages);

// What a subtitles session is counted by: the characters (text elements) of its recognised lines
// and the language that carried most of them, "unknown" when no line names one.
struct SubtitleMeasure {
  std::int32_t Characters = 0;
  QString Language;
  bool operator==(const SubtitleMeasure&) const = default;
};
// Lines that are not line records, or lack a text or language, add nothing.
SubtitleMeasure SubtitleTranscript(const CoreBridge::Json& lines);

// The user-perceived characters of a text.
std::int32_t TextElements(const QString& text);

}  // namespace UsageMetrics
