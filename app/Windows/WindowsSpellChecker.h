#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>

#include "Windows/Win32/SpellCheck.h"

// The system spell checker: its languages, and one checker per language. Missing support (no
// factory, no dictionary) answers empty lists, none and "not checked", never a failure.
class WindowsSpellChecker {
 public:
  struct Result {
    // true: no error for the word; false: an error; none: nothing could be checked.
    std::optional<bool> Known;
    // For a word that is not known, the checker's first three suggestions.
    QStringList Guesses;
    bool operator==(const Result&) const = default;
  };

  // One open checker for one language; opened, used and disposed on one thread.
  class Session {
   public:
    // The checker of the first supported tag equal to the language or starting with it and "-"
    // (ignoring case); none when there is none or the system refuses.
    static std::unique_ptr<Session> Open(const QString& language);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Throws std::logic_error once disposed.
    Result CheckWord(const QString& word);
    // The `Known` of CheckWord without asking for suggestions, which can cost far more than the
    // check itself.
    std::optional<bool> IsKnown(const QString& word);
    void Dispose();

   private:
    Session(ComPtr<ISpellChecker> checker, bool comInitialised);
    ComPtr<ISpellChecker> checker_;
    bool comInitialised_;
    bool disposed_ = false;
  };

  static QStringList SupportedLanguages();
  // Opens a session for this one word.
  static Result Check(const QString& word, const QString& language);
  // The enumerator's texts in order (each freed as it is taken); none gives an empty list.
  // A failing Next throws ComException.
  static QStringList Strings(IEnumString* enumerator);
};
