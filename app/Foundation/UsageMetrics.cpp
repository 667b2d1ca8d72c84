#include "Foundation/UsageMetrics.h"

#include "Foundation/CoreBridge/TranslationLanguagesAndReadiness.h"

namespace UsageMetrics {

QString SpeechLanguage(const QString& text, const QStringList& speechLanguages) {
  const QString unknown = QStringLiteral("unknown");
  if (text.trimmed().isEmpty()) return unknown;
  const QString decided = CoreBridge::DecisiveLanguage(text);
  if (!decided.isEmpty()) return decided;
  return speechLanguages.size() == 1 ? speechLanguages.front() : unknown;
}

}  // namespace UsageMetrics
