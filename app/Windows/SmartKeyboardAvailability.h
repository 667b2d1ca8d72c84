#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <map>
#include <optional>
#include <set>

// Whether the smart keyboard is offered at all, and which spell-checker language serves each
// language, from the installed layouts, the user's preferred languages, the languages the
// layout-fix engine checks for typos and those of the system spell checker. Texts compare
// ordinally.
class SmartKeyboardAvailability {
 public:
  SmartKeyboardAvailability(const QStringList& layoutTags, const QStringList& typoLanguages,
                            const std::optional<QStringList>& preferredLanguages,
                            const std::optional<QStringList>& spellTags);

  bool HasRussianOrUkrainianLayout() const { return hasRussianOrUkrainian_; }
  const std::set<QString>& TypoLayoutLanguages() const { return typoLayoutLanguages_; }
  const QStringList& SpellLanguages() const { return spellLanguages_; }
  const std::map<QString, QString>& SpellTags() const { return spellTags_; }
  bool IsVisible() const { return hasRussianOrUkrainian_ || !typoLayoutLanguages_.empty(); }
  bool SameAs(const SmartKeyboardAvailability& other) const;

  // Trimmed, lower-cased, cut before the first "-" or "_"; empty for an empty or blank tag.
  static QString BaseLanguage(const QString& tag);

 private:
  bool hasRussianOrUkrainian_ = false;
  std::set<QString> typoLayoutLanguages_;
  QStringList spellLanguages_;
  std::map<QString, QString> spellTags_;
};
