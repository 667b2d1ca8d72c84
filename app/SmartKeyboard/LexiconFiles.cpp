#include "SmartKeyboard/LexiconFiles.h"

#include <QtCore/QFile>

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

}  // namespace LexiconFiles
