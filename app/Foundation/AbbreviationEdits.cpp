#include "Foundation/AbbreviationEdits.h"

const QStringList& AbbreviationEdits::Languages() {
  static const QStringList languages{QStringLiteral("en"), QStringLiteral("ru"), QStringLiteral("uk")};
  return languages;
}

std::optional<AbbreviationEdits::Refusal> AbbreviationEdits::RefusalMessage(const Verdict& verdict) {
  if (verdict.Accepted) return std::nullopt;
  const QString prefix = QStringLiteral("autoKeyboard.abbreviations.refused.");
  if (verdict.Reason == QLatin1String("form") || verdict.Reason == QLatin1String("duplicate")) {
    return Refusal{prefix + verdict.Reason, {}, {}};
  }
  const bool names = !verdict.Language.isEmpty() && !verdict.Reading.isEmpty();
  if ((verdict.Reason == QLatin1String("clash") || verdict.Reason == QLatin1String("word")) && names) {
    return Refusal{prefix + verdict.Reason, verdict.Language, verdict.Reading};
  }
  return Refusal{prefix + QStringLiteral("unknown"), {}, {}};
}
