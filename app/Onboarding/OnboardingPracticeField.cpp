#include "Onboarding/OnboardingPracticeField.h"

#include <QtQuick/QQuickItem>

namespace OnboardingPracticeField {

namespace {

std::mutex registrationLock;
QPointer<QQuickItem> registeredField;

}  // namespace

void Register(QQuickItem* field) {
  const std::lock_guard guard(registrationLock);
  registeredField = field;
}

QPointer<QQuickItem> Current() {
  const std::lock_guard guard(registrationLock);
  return registeredField;
}

FieldSnapshot ReadSnapshot(QQuickItem& field) {
  return {field.property("text").toString(), field.property("cursorPosition").toInt(),
          field.property("selectionStart").toInt(), field.property("selectionEnd").toInt()};
}

QString TextLeftOfCaret(int count) {
  return OnUiThread<QString>([count](QQuickItem& field) {
    const FieldSnapshot now = ReadSnapshot(field);
    const int start = std::max(0, now.Caret - std::max(0, count));
    return now.Text.mid(start, now.Caret - start);
  });
}

QString SelectBeforeCaret(int count) {
  return OnUiThread<QString>([count](QQuickItem& field) {
    const int caret = ReadSnapshot(field).Caret;
    const int start = std::max(0, caret - std::max(0, count));
    QMetaObject::invokeMethod(&field, "select", Q_ARG(int, caret), Q_ARG(int, start));
    return field.property("selectedText").toString();
  });
}

TextAround TextAroundCaret(int count) {
  return OnUiThread<TextAround>([count](QQuickItem& field) {
    const FieldSnapshot now = ReadSnapshot(field);
    const int reach = std::max(0, count);
    const int start = std::max(0, now.Caret - reach);
    return TextAround{now.Text.mid(start, now.Caret - start), now.Text.mid(now.Caret, reach)};
  });
}

namespace SelectedRange {

std::optional<Selection> Observe() {
  return OnUiThread<std::optional<Selection>>([](QQuickItem& field) -> std::optional<Selection> {
    const FieldSnapshot now = ReadSnapshot(field);
    if (now.SelectionStart == now.SelectionEnd) return std::nullopt;
    return Selection{now.SelectionStart, now.SelectionEnd, now.Text.mid(now.SelectionStart, now.SelectionEnd - now.SelectionStart)};
  });
}

bool Collapse() {
  return OnUiThread<bool>([](QQuickItem& field) {
    field.setProperty("cursorPosition", ReadSnapshot(field).SelectionEnd);
    return true;
  });
}

}  // namespace SelectedRange

std::optional<int> CaretOffset() {
  return OnUiThread<std::optional<int>>([](QQuickItem& field) { return std::optional(ReadSnapshot(field).Caret); });
}

FieldSnapshot Snapshot() {
  return OnUiThread<FieldSnapshot>([](QQuickItem& field) { return ReadSnapshot(field); });
}

}  // namespace OnboardingPracticeField
