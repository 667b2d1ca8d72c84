#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// Measures of dictated text for the usage counters.
namespace UsageMetrics {

// "unknown" for a blank text; otherwise the language the text's letters decide, else the only
// language the user speaks when exactly one is given, else "unknown".
QString SpeechLanguage(const QString& text, const QStringList& speechLanguages);

}  // namespace UsageMetrics
