#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

#include "Demonstrations/KeyCapText.h"
#include "Foundation/Strings.h"

// The texts of the usage consent: a paragraph cut into sentences, a sentence's short lead before
// its colon in bold, and what a report holds.
namespace ConsentText {

// A sentence ends at ".", "!" or "?" followed by a plain space; empty sentences are dropped.
QStringList Sentences(const QString& text);
// A lead of 1 to 60 characters before the first colon is bold; "{0}" in the rest shows the
// combination, when one is given, as keys.
QList<TextPiece> LeadBold(const QString& text, const std::optional<QString>& combination = std::nullopt);
// The five bullets of what a report holds, the first two with their fixed combinations.
QList<QList<TextPiece>> ReportBullets(const Strings& strings);

}  // namespace ConsentText
