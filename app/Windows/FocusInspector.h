#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Windows/TerminalFieldProbe.h"
#include "Windows/Win32/Uia.h"

// Reads and small edits of the field that has the keyboard focus in whatever program is in front,
// through UI Automation: its kind, identity, caret and the text around it, and the selecting of a
// word just before the caret. Every read failure gives the operation's empty result. One caller at
// a time.
class FocusInspector {
 public:
  struct FocusedField {
    QString Role;
    bool IsSearchOrAddressBar = false;
    bool IsPassword = false;
    bool IsMultiline = false;
    bool AcceptsText = false;  // an editable text field, not a list, a button or a read-only view
    bool operator==(const FocusedField&) const = default;
  };

  struct FieldSnapshot {
    std::optional<std::uint64_t> Identity;
    QString Text;  // just before the caret
    bool AtStart = false;
    bool operator==(const FieldSnapshot&) const = default;
  };

  struct TextAround {
    QString Before, After;
    bool operator==(const TextAround&) const = default;
  };

  // A word selected before the caret; CaretBefore is the caret as it was, kept only when a tail
  // after the word had to stay unselected.
  struct SelectedRange {
    ComPtr<IUIAutomationTextRange> Range;
    ComPtr<IUIAutomationTextRange> CaretBefore;
    QString Word;
    std::optional<std::uint64_t> Identity;
  };

  enum class SelectionState { Pending = 0, Selected = 1, Changed = 2 };

  // Throws `ComException` when the automation client cannot be made.
  FocusInspector();
  ~FocusInspector();
  FocusInspector(const FocusInspector&) = delete;
  FocusInspector& operator=(const FocusInspector&) = delete;

  std::optional<FocusedField> Focused();
  std::optional<std::uint64_t> FieldIdentity();
  std::optional<std::int32_t> CaretOffset();
  std::optional<QString> TextLeftOfCaret(std::int32_t n);
  std::optional<TextAround> TextAroundCaret(std::int32_t n);
  std::optional<FieldSnapshot> Snapshot(std::int32_t n);
  bool CanSelectRange();
  std::optional<SelectedRange> SelectBeforeCaret(const QString& word, std::optional<std::uint64_t> identity,
                                                 const QString& keptTail);
  std::optional<SelectionState> Observe(const SelectedRange& range);
  void Collapse(const SelectedRange& range);
  TerminalFieldProbe FieldIsTerminal();
  void Dispose();

  static bool IsCjkImeActive();
  // The snapshot, unless its text holds a broken surrogate pair; a low half cut at the left edge
  // is dropped first.
  static std::optional<FieldSnapshot> Validated(std::optional<std::uint64_t> identity, const QString& text,
                                                bool atStart);
  // The counts of "characters" a text may be to a program: UTF-16 units, code points, graphemes,
  // each listed once.
  static std::vector<int> CharacterGuesses(const QString& text);
  // FNV-1a over the runtime id's integers, least significant byte first.
  static std::uint64_t IdentityOf(const std::vector<std::int32_t>& runtimeId);

 private:
  using Accept = std::function<bool(IUIAutomationElement*)>;
  template <class Result>
  using Work = std::function<std::optional<Result>(IUIAutomationTextPattern*, IUIAutomationTextRange*)>;

  ComPtr<IUIAutomationElement> FocusedElement();
  bool IsSearchOrAddressBar(IUIAutomationElement* element);
  bool IsMultiline(IUIAutomationElement* element);
  template <class Result>
  std::optional<Result> CaretGate(const Accept& accept, const Work<Result>& work);
  std::optional<QString> TextToCaret();

  ComPtr<IUIAutomation2> client_;
};
