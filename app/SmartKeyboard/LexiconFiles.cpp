#include "SmartKeyboard/LexiconFiles.h"

#include <QtCore/QFile>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/LayoutFix.h"
#include "Foundation/ProgramFolder.h"

namespace LexiconFiles {

std::optional<QByteArray> Load(const QString& language, const QString& folder) {
  if (language != u"en" && language != u"ru" && language != u"uk") return std::nullopt;
  const QString place = folder.isNull() ? ProgramFolder() + QStringLiteral("/Lexicon") : folder;
  QFile file(place + QLatin1Char('/') + language + QStringLiteral(".fst"));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError || bytes.isEmpty()) return std::nullopt;
  return bytes;
}

QStringList LoadIntoCore(const QString& folder) {
  QStringList loaded;
  QStringList failed;
  for (const QString& language : {QStringLiteral("en"), QStringLiteral("ru"), QStringLiteral("uk")}) {
    const std::optional<QByteArray> bytes = Load(language, folder);
    (bytes && CoreBridge::LayoutFixLexiconLoad(language, *bytes) ? loaded : failed) << language;
  }
  if (!loaded.isEmpty()) AppLog::Note(QStringLiteral("Smart Keyboard: словари загружены — ") + loaded.join(u", "));
  if (!failed.isEmpty()) AppLog::Note(QStringLiteral("Smart Keyboard: словари не загрузились — ") + failed.join(u", "));
  return failed;
}

}  // namespace LexiconFiles
