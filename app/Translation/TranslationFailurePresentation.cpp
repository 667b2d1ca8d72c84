#include "Translation/TranslationFailurePresentation.h"

#include "Translation/LanguageNames.h"

namespace TranslationFailurePresentation {

QString Format(const QString& message, const CoreBridge::TranslationFailureRecord& failure, const Strings& strings) {
  if (!message.contains(QStringLiteral("%1")) || !failure.Direction) return message;
  return message.arg(LanguageNames::Of(failure.Direction->From, strings), LanguageNames::Of(failure.Direction->To, strings));
}

}  // namespace TranslationFailurePresentation
