/*
 * Asks the core whether a text of this token count needs a disclosure and appends it if so.
 */
#include "Translation/AiDisclosureMark.h"

#include <stdexcept>

#include "Foundation/CoreBridge/Credits.h"
#include "Foundation/CoreBridge/MeetingSummaryPasses.h"

QString AiDisclosureMark::ForExport(const QString& markdown, const QString& language) {
  // A null QString is also empty, so this test has to come first.
  if (markdown.isNull()) throw std::invalid_argument("markdown");
  if (markdown.isEmpty() || !CoreBridge::AiDisclosureRequired(CoreBridge::SummaryTokens(markdown))) return markdown;
  return markdown + QStringLiteral("\n\n") + CoreBridge::AiDisclosureText(language);
}
