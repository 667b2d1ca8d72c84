#include "Windows/SmartKeyboardAvailability.h"

SmartKeyboardAvailability::SmartKeyboardAvailability(const QStringList& layoutTags, const QStringList& typoLanguages,
                                                     const std::optional<QStringList>& preferredLanguages,
                                                     const std::optional<QStringList>& spellTags) {
  const QStringList preferred = preferredLanguages.value_or(QStringList());
  const QStringList checkerTags = spellTags.value_or(QStringList());

  std::set<QString> typoBases;
  for (const auto& language : typoLanguages) typoBases.insert(BaseLanguage(language));
  for (const auto& tag : layoutTags) {
    const QString base = BaseLanguage(tag);
    if (base == QStringLiteral("ru") || base == QStringLiteral("uk")) hasRussianOrUkrainian_ = true;
    if (typoBases.count(base) != 0) typoLayoutLanguages_.insert(base);
  }

  std::set<QString> spellBases;
  for (const auto& tag : checkerTags) spellBases.insert(BaseLanguage(tag));
  for (const auto& tag : layoutTags + preferred) {
    const QString base = BaseLanguage(tag);
    if (base.isEmpty() || spellBases.count(base) == 0) continue;
    if (!spellLanguages_.contains(base)) spellLanguages_ << base;
    if (spellTags_.count(base) != 0) continue;
    for (const auto& checkerTag : checkerTags) {
      if (checkerTag.compare(tag, Qt::CaseInsensitive) == 0) {
        spellTags_[base] = checkerTag;
        break;
      }
    }
  }
  for (const auto& base : spellLanguages_) {
    if (spellTags_.count(base) != 0) continue;
    for (const auto& checkerTag : checkerTags) {
      if (BaseLanguage(checkerTag) == base) {
        spellTags_[base] = checkerTag;
        break;
      }
    }
  }
}

bool SmartKeyboardAvailability::SameAs(const SmartKeyboardAvailability& other) const {
  return hasRussianOrUkrainian_ == other.hasRussianOrUkrainian_ &&
         typoLayoutLanguages_ == other.typoLayoutLanguages_ && spellLanguages_ == other.spellLanguages_ &&
         spellTags_ == other.spellTags_;
}

QString SmartKeyboardAvailability::BaseLanguage(const QString& tag) {
  const QString trimmed = tag.trimmed().toLower();
  if (trimmed.isEmpty()) return {};
  for (qsizetype i = 0; i < trimmed.size(); ++i)
    if (trimmed[i] == QLatin1Char('-') || trimmed[i] == QLatin1Char('_')) return trimmed.left(i);
  return trimmed;
}
