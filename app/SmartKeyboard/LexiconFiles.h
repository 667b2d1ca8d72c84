#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

// The layout-fix lexicons beside the program: one image "<language>.fst" per language.
namespace LexiconFiles {

// The whole lexicon image of "en", "ru" or "uk" from `folder` (a null folder means "Lexicon" in
// the program's own folder); none for another language, and none for a file that is missing,
// empty or cannot be read.
std::optional<QByteArray> Load(const QString& language, const QString& folder = QString());

}  // namespace LexiconFiles
