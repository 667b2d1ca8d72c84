#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <optional>

#include "Windows/FocusInspector.h"
#include "Windows/SpellChecking.h"
#include "Windows/UiaTextReader.h"

// The program's own practice fields. The first-run practice's, which the focus inspector cannot
// reach into, is read through the program's window while the practice runs. Empty members: there
// is no such field.
struct SmartKeyboardOwnField {
  std::function<bool()> Shown;
  std::function<QString(int count)> TextLeftOfCaret;
  std::function<QString(int count)> TextRightOfCaret;
  std::function<std::optional<QString>()> Selection;
  // A demonstration lesson's practice field has the focus in the window in front: what is typed
  // there is the lesson's to decide.
  std::function<bool()> LessonFocused;
};

// What the smart keyboard reads of the field in front, through a `FocusInspector` the caller owns,
// or of the program's own practice field when that has the focus. Used on the controller's thread
// only.
class SmartKeyboardFocusSource {
 public:
  struct Field {
    HWND Window = nullptr;  // the window in front
    std::optional<std::uint64_t> Identity;
    bool Terminal = false;  // a console or a terminal's input: no reading of its text
    bool Password = false;
    // The focused element shows that it takes no typed text (a list, a button, a read-only view):
    // there Backspace and letters are the application's commands. A window that shows no
    // automation element at all may still be a field, and is typed into as text insertion does.
    bool NotATextField = false;
    bool Elevated = false;  // the program in front runs above us: our keystrokes would not reach it
    // A Chinese, Japanese or Korean input method is composing: our keystrokes would land in its
    // composition.
    bool Composing = false;
    bool Lesson = false;  // a demonstration lesson's practice field, which its lesson answers
    QString Application;    // the executable of the program in front, without ".exe"
    // The same window in front with the same element focused.
    bool IsSameAs(const Field& other) const { return Window == other.Window && Identity == other.Identity; }
  };

  explicit SmartKeyboardFocusSource(FocusInspector& inspector, SmartKeyboardOwnField own = {})
      : inspector_(inspector), own_(std::move(own)) {}
  Field Current();
  std::optional<QString> TextLeftOfCaret(int n);
  // At most n units just before the caret and whether they reach the field's start; none where
  // the text cannot be read, in a search or address bar, or where it would hand out half of a
  // surrogate pair.
  std::optional<FocusInspector::FieldSnapshot> Snapshot(int n);
  std::optional<QString> TextRightOfCaret(int n);
  std::optional<QString> Selection(UiaTextReader& reader);
  FocusInspector& Inspector() { return inspector_; }

 private:
  // The practice runs, the program's own window is in front and shows the practice field.
  bool OwnFieldFocused();

  FocusInspector& inspector_;
  SmartKeyboardOwnField own_;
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

// The text selected in the field in front, through a `UiaTextReader` of its own, or in the
// program's own practice field through `focus`.
class SmartKeyboardSelectionSource {
 public:
  explicit SmartKeyboardSelectionSource(SmartKeyboardFocusSource& focus) : focus_(focus) {}
  std::optional<QString> Selection() { return focus_.Selection(reader_); }
  UiaTextReader& Reader() { return reader_; }

 private:
  SmartKeyboardFocusSource& focus_;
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
