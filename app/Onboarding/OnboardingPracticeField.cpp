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

std::optional<int> CaretOffset() {
  return OnUiThread<std::optional<int>>([](QQuickItem& field) { return std::optional(ReadSnapshot(field).Caret); });
}

FieldSnapshot Snapshot() {
  return OnUiThread<FieldSnapshot>([](QQuickItem& field) { return ReadSnapshot(field); });
}

}  // namespace OnboardingPracticeField
