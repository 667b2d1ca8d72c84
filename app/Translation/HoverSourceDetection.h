#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <utility>

// Which language a hover text is translated from.
namespace HoverSourceDetection {

// The source to use and the language detected in the text; none detected when the text's letters
// decide nothing, decide the configured source, or decide one of the selected languages.
std::pair<QString, std::optional<QString>> Resolve(const QString& text, const QString& configured,
                                                   const QStringList& selected);

}  // namespace HoverSourceDetection
