#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// The layout-fix lexicons beside the program: one image "<language>.fst" per language.
namespace LexiconFiles {

// The whole lexicon image of "en", "ru" or "uk" from `folder` (a null folder means "Lexicon" in
// the program's own folder); none for another language, and none for a file that is missing,
// empty or cannot be read.
std::optional<QByteArray> Load(const QString& language, const QString& folder = QString());

// Hands the core the lexicon of "en", "ru" and "uk" from `folder` (as `Load` reads it); answers
// the languages whose file gave nothing or whose image the core refused, and logs them.
QStringList LoadIntoCore(const QString& folder = QString());

}  // namespace LexiconFiles
