#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <optional>

#include "Windows/FocusInspector.h"
#include "Windows/SpellChecking.h"
#include "Windows/UiaTextReader.h"

// What the smart keyboard reads of the field in front, through a `FocusInspector` the caller owns.
// Used on the controller's thread only.
class SmartKeyboardFocusSource {
 public:
  struct Field {
    std::optional<std::uint64_t> Identity;
    bool Terminal = false;  // a console or a terminal's input: no reading of its text
    bool Password = false;
    bool Elevated = false;  // the program in front runs above us: our keystrokes would not reach it
    QString Application;    // the executable of the program in front, without ".exe"
  };

  explicit SmartKeyboardFocusSource(FocusInspector& inspector) : inspector_(inspector) {}
  Field Current();
  std::optional<QString> TextLeftOfCaret(int n) { return inspector_.TextLeftOfCaret(n); }
  FocusInspector& Inspector() { return inspector_; }

 private:
  FocusInspector& inspector_;
};

// The system spell checker's verdicts on the words the engine asks about; a language is looked up
// under the spell checker's tag that `tagFor` gives (none: the language is not checked).
class SmartKeyboardSpellingSource {
 public:
  using TagFor = std::function<std::optional<QString>(const QString& language)>;
  explicit SmartKeyboardSpellingSource(TagFor tagFor) : tagFor_(std::move(tagFor)) {}
  // None when the language has no spell checker or the check failed.
  std::optional<bool> IsKnown(const QString& word, const QString& language);
  QStringList Guesses(const QString& word, const QString& language);
  SpellChecking& Spelling() { return spelling_; }

 private:
  TagFor tagFor_;
  SpellChecking spelling_;
};

// The text selected in the field in front, through a `UiaTextReader` of its own.
class SmartKeyboardSelectionSource {
 public:
  std::optional<QString> Selection() { return reader_.FocusedSelection(); }
  UiaTextReader& Reader() { return reader_; }

 private:
  UiaTextReader reader_;
};

// Whether the text just before the caret is still what the smart keyboard means to replace.
class SmartKeyboardRangeSelector {
 public:
  enum class Check { Matches, Differs, Unreadable };
  explicit SmartKeyboardRangeSelector(SmartKeyboardFocusSource& focus) : focus_(focus) {}
  Check Before(const QString& expected);

 private:
  SmartKeyboardFocusSource& focus_;
};
