#include "Translation/TranslationLanguageStatusText.h"

#include <cmath>
#include <limits>

#include "Foundation/Strings.h"
#include "Windows/DisplayFacts.h"

namespace TranslationLanguageStatusText {

namespace {

// The whole percentage of a progress, truncated toward zero and held to the 32-bit range.
int Percent(double progress) {
  const double percent = std::trunc(progress * 100);
  if (std::isnan(percent)) return 0;
  if (percent >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (percent <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(percent);
}

}  // namespace

QString Describe(const Strings& strings, const CoreBridge::TranslationLanguageSummary& summary, bool showNeededSize) {
  const auto text = [&strings](const char* key) { return strings.get_Item(QString::fromLatin1(key)); };
  if (summary.Availability.HasNoSupportedDirections) return text("translation.languages.noSupportedDirections");
  const QString& kind = summary.Readiness.Kind;
  if (kind == QLatin1String("ready")) return text("translation.languages.ready");
  if (kind == QLatin1String("notChecked")) return text("translation.languages.unknown");
  if (kind == QLatin1String("needsDownload")) {
    if (!showNeededSize) return {};
    return Size(strings, summary.LocalBytes);
  }
  if (kind == QLatin1String("downloading")) {
    if (!summary.Readiness.Progress) return text("translation.languages.downloading");
    return text("translation.languages.progress").arg(Percent(*summary.Readiness.Progress));
  }
  if (kind == QLatin1String("failed")) {
    return summary.Readiness.Key.isEmpty() ? text("settings.translation.readiness.downloadFailed")
                                           : strings.get_Item(summary.Readiness.Key);
  }
  return {};
}

QString Size(const Strings& strings, std::int64_t bytes) {
  return bytes > 0 ? ByteSize::Spell(bytes) : strings.get_Item(QStringLiteral("translation.languages.unknownSize"));
}

}  // namespace TranslationLanguageStatusText
