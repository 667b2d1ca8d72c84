/*
 * Keeps an optional yes/no answer as a small text file, where deleting the file stands for no
 * answer. Store failures stay inside: Read turns them into no answer, and Write gives its caller
 * no sign of them.
 */
#include "Foundation/YesNoFile.h"

#include "Foundation/Stores/StoreFile.h"

std::optional<bool> YesNoFile::Read(const QString& path) {
  try {
    if (!StoreFile::Exists(path)) return std::nullopt;
    const QString word = StoreFile::ReadText(path).trimmed();
    if (word == QStringLiteral("yes")) return true;
    if (word == QStringLiteral("no")) return false;
  } catch (const StoreException&) {
  }
  return std::nullopt;
}

void YesNoFile::Write(const QString& path, std::optional<bool> answer) {
  try {
    if (answer) StoreFile::Write(path, *answer ? QStringLiteral("yes") : QStringLiteral("no"));
    else StoreFile::Delete(path);
  } catch (const StoreException&) {
  }
}
