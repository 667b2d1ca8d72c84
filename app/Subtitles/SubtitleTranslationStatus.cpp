/*
 * Turns the readiness of one translation language into a line of text with an optional action, or
 * into an invisible line when there is nothing to tell. Nothing is kept between calls.
 */
#include "Subtitles/SubtitleTranslationStatus.h"

#include <algorithm>
#include <cmath>

#include "Foundation/Strings.h"
#include "Translation/TranslationLanguageStatusText.h"

SubtitleTranslationStatus SubtitleTranslationStatus::Line(
    const Strings& strings, const std::optional<CoreBridge::TranslationLanguageSummary>& summary,
    bool translationFailed) {
  const auto text = [&strings](const char* key) { return strings.get_Item(QString::fromLatin1(key)); };
  if (!summary) return {};
  const CoreBridge::TranslationLanguageReadiness& readiness = summary->Readiness;
  if (readiness.Kind == QLatin1String("ready")) {
    // A ready language has nothing to download, so the failure comes without an action.
    if (!translationFailed) return {};
    return {true, text("subtitle.translation.notReady"), QString()};
  }
  if (readiness.Kind == QLatin1String("downloading")) {
    if (!readiness.Progress) return {true, text("translation.languages.downloading"), QString()};
    // Halves go to the even neighbour under the default rounding mode.
    const double progress = std::isnan(*readiness.Progress) ? 0.0 : std::clamp(*readiness.Progress, 0.0, 1.0);
    // 0.125 becomes 12.5 and shows as 12; 0.375 becomes 37.5 and shows as 38.
    const int percent = static_cast<int>(std::nearbyint(progress * 100));
    QString line = text("translation.languages.progress").arg(percent);
    // arg() does not fold a doubled percent sign, so a text written with one would show both.
    line.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return {true, line, QString()};
  }
  // Every other kind ends here; a size named by the readiness wins over the summary's own.
  const qint64 bytes = readiness.Bytes ? *readiness.Bytes : summary->LocalBytes;
  return {true, text("subtitle.translation.notReady"),
          text("subtitle.translation.downloadDictionary") + QStringLiteral(" · ") +
              TranslationLanguageStatusText::Size(strings, bytes)};
}

SubtitleTranslationStatus SubtitleTranslationStatus::DownloadFailed(const Strings& strings) {
  return {true, strings.get_Item(QStringLiteral("translation.failed.downloadRefused")),
          strings.get_Item(QStringLiteral("downloads.action.retry"))};
}
