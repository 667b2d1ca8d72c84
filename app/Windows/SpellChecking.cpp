#include "Windows/SpellChecking.h"

#include <QtCore/QElapsedTimer>

#include <stdexcept>

const QStringList& SpellChecking::DefaultLanguages() {
  static const QStringList languages{QStringLiteral("ru-RU"), QStringLiteral("uk-UA"), QStringLiteral("en-US")};
  return languages;
}

SpellChecking::~SpellChecking() {
  Dispose();
}

WindowsSpellChecker::Session* SpellChecking::SessionFor(const QString& language) {
  if (disposed_) throw std::logic_error("SpellChecking is disposed");
  auto found = sessions_.find(language);
  if (found == sessions_.end()) {
    found = sessions_.emplace(language, WindowsSpellChecker::Session::Open(language)).first;
  }
  return found->second.get();
}

std::optional<bool> SpellChecking::IsKnown(const QString& word, const QString& language) {
  WindowsSpellChecker::Session* session = SessionFor(language);
  if (session == nullptr) return std::nullopt;
  return session->IsKnown(word);
}

std::optional<QString> SpellChecking::Correction(const QString& word, const QString& language) {
  WindowsSpellChecker::Session* session = SessionFor(language);
  if (session == nullptr) return std::nullopt;
  WindowsSpellChecker::Result result = session->CheckWord(word);
  if (result.Known != false || result.Guesses.isEmpty()) return std::nullopt;
  return result.Guesses.front();
}

QStringList SpellChecking::Guesses(const QString& word, const QString& language) {
  WindowsSpellChecker::Session* session = SessionFor(language);
  if (session == nullptr) return {};
  return session->CheckWord(word).Guesses;
}

QStringList SpellChecking::KnownAmong(const QStringList& words, const QString& language) {
  WindowsSpellChecker::Session* session = SessionFor(language);
  if (session == nullptr) return {};
  QElapsedTimer started;
  started.start();
  QStringList known;
  for (const QString& word : words) {
    if (started.nsecsElapsed() >= KnownAmongBudgetNs) break;
    if (session->IsKnown(word) == true) known.append(word);
  }
  return known;
}

void SpellChecking::Prewarm(const std::optional<QStringList>& languages) {
  for (const QString& language : languages.value_or(DefaultLanguages())) SessionFor(language);
}

void SpellChecking::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  sessions_.clear();
}
