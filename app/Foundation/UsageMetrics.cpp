/*
 * Measures dictated or subtitled text by language and by length in user-perceived characters.
 * SpeechLanguage looks at one text on its own, while SubtitleTranscript walks a JSON array of
 * lines, uses TextElements as its measure of length and lets those lengths decide the session's
 * language. Nothing is kept between calls.
 */
#include "Foundation/UsageMetrics.h"

#include <QtCore/QTextBoundaryFinder>

#include <map>

#include "Foundation/CoreBridge/TranslationLanguagesAndReadiness.h"

namespace UsageMetrics {

QString SpeechLanguage(const QString& text, const QStringList& speechLanguages) {
  const QString unknown = QStringLiteral("unknown");
  if (text.trimmed().isEmpty()) return unknown;
  const QString decided = CoreBridge::DecisiveLanguage(text);
  if (!decided.isEmpty()) return decided;
  return speechLanguages.size() == 1 ? speechLanguages.front() : unknown;
}

namespace {

QString TextOf(const CoreBridge::Json& line, const char* key) {
  const auto value = line.find(key);
  return value != line.end() && value->is_string() ? QString::fromStdString(value->get<std::string>()) : QString();
}

}  // namespace

SubtitleMeasure SubtitleTranscript(const CoreBridge::Json& lines) {
  SubtitleMeasure measure{0, QStringLiteral("unknown")};
  if (!lines.is_array()) return measure;
  std::map<QString, std::int32_t> byLanguage;
  for (const CoreBridge::Json& line : lines) {
    if (!line.is_object()) continue;
    // A missing text reads as an empty string and so adds 0.
    const std::int32_t characters = TextElements(TextOf(line, "text"));
    measure.Characters += characters;
    const QString language = TextOf(line, "language");
    // Characters of a line without a language still count in the total but have no say in the
    // language.
    if (!language.isEmpty() && characters > 0) byLanguage[language] += characters;
  }
  std::int32_t most = 0;
  for (const auto& [language, characters] : byLanguage) {
    // The map is sorted and the comparison strict, so a tie goes to the first code: with "de" and
    // "en" at 50 each, "de" wins.
    if (characters > most) {
      most = characters;
      measure.Language = language;
    }
  }
  return measure;
}

std::int32_t TextElements(const QString& text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  std::int32_t count = 0;
  while (finder.toNextBoundary() > 0) ++count;
  return count;
}

}  // namespace UsageMetrics
