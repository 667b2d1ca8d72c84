#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <map>
#include <memory>
#include <optional>

#include "Windows/WindowsSpellChecker.h"

// The smart keyboard's spell checking: one session per language, opened on first use and kept
// (a language without a checker is remembered as such), and a time budget for checking many
// words. Used from one thread; every question after Dispose throws std::logic_error.
class SpellChecking {
 public:
  static const QStringList& DefaultLanguages();  // "ru-RU", "uk-UA", "en-US"
  static constexpr std::int64_t KnownAmongBudgetNs = 15'000'000;

  SpellChecking() = default;
  ~SpellChecking();
  SpellChecking(const SpellChecking&) = delete;
  SpellChecking& operator=(const SpellChecking&) = delete;

  std::optional<bool> IsKnown(const QString& word, const QString& language);
  // The first guess for a word the checker reports; none when known, unchecked or unguessed.
  std::optional<QString> Correction(const QString& word, const QString& language);
  QStringList Guesses(const QString& word, const QString& language);
  // The known words among those checked within the budget, in their order; words left when the
  // budget is spent are neither checked nor returned.
  QStringList KnownAmong(const QStringList& words, const QString& language);
  // Opens the sessions of the languages (the default ones when none are given) ahead of use.
  void Prewarm(const std::optional<QStringList>& languages = std::nullopt);
  WindowsSpellChecker::Session* SessionFor(const QString& language);
  void Dispose();

 private:
  // Keys compare ignoring case; a null session means the language has no checker.
  struct CaseInsensitiveLess {
    bool operator()(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
  };
  std::map<QString, std::unique_ptr<WindowsSpellChecker::Session>, CaseInsensitiveLess> sessions_;
  bool disposed_ = false;
};
