#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "Windows/Win32/Uia.h"

// What stands just before the caret (or the end of the document).
struct PrecedingText {
  enum class Kinds { Unknown = 0, DocumentStart = 1, Character = 2 };
  QString Text;  // one character as one or two UTF-16 units; otherwise empty
  Kinds Kind = Kinds::Unknown;
  static PrecedingText Unknown() { return {}; }
  bool operator==(const PrecedingText&) const = default;
};

// The program's reader of other programs' text fields through UI Automation.
class UiaTextReader {
 public:
  struct TextUnderPoint {
    QString App;   // file name of the element's program
    QString Role;
    std::optional<QString> Phrase;
    std::int32_t Length = 0;  // of the whole text read, in UTF-16 units
    bool operator==(const TextUnderPoint&) const = default;
  };

  // The program's handle on one field of another program; it answers empty results once the
  // field is gone. Two handles are the same field when `IsSame` says so.
  class UiaTarget {
   public:
    UiaTarget(ComPtr<IUIAutomation> client, ComPtr<IUIAutomationElement> element);
    bool AcceptsText() const;
    bool IsSecure() const;
    std::optional<std::int32_t> CurrentLength() const;
    bool IsSame(const UiaTarget* other) const;
    bool RestoreFocus() const;
    // (start, length) in UTF-16 units from the start of the document.
    std::optional<std::pair<std::int32_t, std::int32_t>> Selection() const;
    bool Select(std::int32_t start, std::int32_t length) const;
    PrecedingText PrecedingCharacter(bool atSelection) const;
    // "<program> / <role> «<name>», длина <n>", for log lines.
    QString ToString() const;
    IUIAutomationElement* Element() const { return element_.get(); }

   private:
    ComPtr<IUIAutomation> client_;
    ComPtr<IUIAutomationElement> element_;
  };

  // Throws SystemFailureException (NotAvailable) when the automation client cannot be made.
  UiaTextReader();

  // The phrase under a screen point; throws SystemFailureException (Refused) when nothing is there.
  TextUnderPoint Read(double x, double y);
  // Nothing when no element has the focus; throws SystemFailureException (Refused) when the
  // automation call fails, (NotAvailable) once the reader is disposed.
  std::shared_ptr<UiaTarget> FocusedTarget();
  std::optional<QString> FocusedSelection();
  // Asks for the element at the point so that programs that build their accessibility tree on
  // demand have it ready.
  void WakeAccessibilityTree(double x, double y);
  // Lets go of the automation client; a task still running on the reader finds it gone: reading
  // throws SystemFailureException (NotAvailable) and waking does nothing.
  void Dispose();

  // The element's localized control type, or "UIA-" and its number; empty for none.
  static QString RoleOf(IUIAutomationElement* element);
  // The file name of the element's program.
  static QString AppOf(IUIAutomationElement* element);

 private:
  std::optional<TextUnderPoint> ReadThroughUia(IUIAutomationElement* element, POINT point);
  // The classic Edit control at the point, through its window messages.
  static std::optional<TextUnderPoint> ReadThroughEdit(POINT point);
  // The client; throws SystemFailureException (NotAvailable) once disposed.
  IUIAutomation& Client() const;

  ComPtr<IUIAutomation> client_;
};
