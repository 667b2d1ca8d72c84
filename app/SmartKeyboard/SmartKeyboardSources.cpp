/*
 * Reads the field in front through the focus inspector, or through the hooks of the program's own
 * practice field when that is in front. The choice is made anew on every read, so two reads in a
 * row may come from different fields if the focus moves between them. The spelling lookups and the
 * check before a repair are thin layers over the spell checker and these reads.
 */
#include "SmartKeyboard/SmartKeyboardSources.h"

#include "Foundation/OnboardingPractice.h"
#include "Windows/ConsoleWindows.h"
#include "Windows/ElevatedWindow.h"
#include "Windows/ProcessFamily.h"
#include "Windows/Win32/NativeMethods.h"

// The process is compared before Shown is called, so the hook runs only while a window of this
// program is in front.
bool SmartKeyboardFocusSource::OwnFieldFocused() {
  if (!own_.Shown || !OnboardingPractice::IsActive()) return false;
  DWORD processId = 0;
  NativeMethods::GetWindowThreadProcessId(NativeMethods::GetForegroundWindow(), &processId);
  return processId == NativeMethods::GetCurrentProcessId() && own_.Shown();
}

SmartKeyboardFocusSource::Field SmartKeyboardFocusSource::Current() {
  Field field;
  const HWND window = NativeMethods::GetForegroundWindow();
  field.Window = window;
  DWORD processId = 0;
  NativeMethods::GetWindowThreadProcessId(window, &processId);
  field.Application = ProcessFamily::Root(processId).first;
  // The four characters of ".exe" are cut in whatever case they come: "Notepad.EXE" becomes
  // "Notepad".
  if (field.Application.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) field.Application.chop(4);
  field.Composing = FocusInspector::IsCjkImeActive();
  field.Lesson = own_.LessonFocused && own_.LessonFocused();
  // Returning here or for an elevated program leaves Identity empty, so IsSameAs then compares
  // nothing but the window.
  if (field.Lesson || OwnFieldFocused()) return field;  // a plain text box of ours
  field.Elevated = ElevatedWindow::IsForegroundElevated();
  if (field.Elevated) return field;  // its automation tree is closed to us as well
  const TerminalFieldProbe probe = inspector_.FieldIsTerminal();
  field.Terminal = ConsoleWindows::IsConsoleOrTerminal(window) || probe.ClassMatches() ||
                   probe.LabelMatches();
  const auto focused = inspector_.Focused();
  field.Password = focused && focused->IsPassword;
  field.NotATextField = focused && !focused->AcceptsText;
  field.Identity = inspector_.FieldIdentity();
  return field;
}

std::optional<QString> SmartKeyboardFocusSource::TextLeftOfCaret(int n) {
  if (OwnFieldFocused()) return own_.TextLeftOfCaret(n);
  return inspector_.TextLeftOfCaret(n);
}

std::optional<FocusInspector::FieldSnapshot> SmartKeyboardFocusSource::Snapshot(int n) {
  if (!OwnFieldFocused()) return inspector_.Snapshot(n);
  const QString text = own_.TextLeftOfCaret(n);
  // Fewer units than asked for means the start was reached: 12 units for n = 50 do, while exactly
  // 50 leave it open.
  return FocusInspector::Validated(std::nullopt, text, text.size() < n);
}

std::optional<QString> SmartKeyboardFocusSource::TextRightOfCaret(int n) {
  // An unset hook gives none, which differs from an empty text, where nothing follows the caret.
  if (OwnFieldFocused()) return own_.TextRightOfCaret ? std::optional(own_.TextRightOfCaret(n)) : std::nullopt;
  const auto around = inspector_.TextAroundCaret(n);
  return around ? std::optional(around->After) : std::nullopt;
}

std::optional<QString> SmartKeyboardFocusSource::Selection(UiaTextReader& reader) {
  if (OwnFieldFocused()) return own_.Selection();
  return reader.FocusedSelection();
}

std::optional<bool> SmartKeyboardSpellingSource::IsKnown(const QString& word, const QString& language) {
  const auto tag = tagFor_(language);
  // Without a tag the answer is none, not false: false would mark the word as misspelled.
  if (!tag) return std::nullopt;
  return spelling_.IsKnown(word, *tag);
}

QStringList SmartKeyboardSpellingSource::Guesses(const QString& word, const QString& language) {
  const auto tag = tagFor_(language);
  return tag ? spelling_.Guesses(word, *tag) : QStringList();
}

// Asks for exactly as many units as are expected and compares them exactly, case included. If
// "ghbdtn" is expected but a space was typed after it, the six units read are "hbdtn " and the
// result is Differs. Unreadable is kept apart so that the caller can decide what to do without a
// reading.
SmartKeyboardRangeSelector::Check SmartKeyboardRangeSelector::Before(const QString& expected) {
  const auto text = focus_.TextLeftOfCaret(static_cast<int>(expected.size()));
  if (!text) return Check::Unreadable;
  return *text == expected ? Check::Matches : Check::Differs;
}
