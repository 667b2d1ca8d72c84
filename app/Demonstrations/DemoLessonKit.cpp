#include "Demonstrations/DemoLessonKit.h"

#include <QtQuick/QQuickItem>

DemoLessonKit::DemoLessonKit(std::function<QString(const QString&)> shortcutFor, Strings strings)
    : shortcutFor_(std::move(shortcutFor)), texts_(std::move(strings)) {}

QString DemoLessonKit::Shortcut(const QString& action) const {
  const QString combination = shortcutFor_ ? shortcutFor_(action) : QString();
  return combination.isEmpty() ? Text(QStringLiteral("onboarding.tour.noCombo")) : combination;
}

void DemoLessonKit::ShortcutRow(QQuickItem* row, const QString& label, const QString& action) {
  if (row == nullptr) return;
  row->setProperty("label", Text(label));
  ShowShortcut(*row, action);
  rows_.emplace_back(row, action);
}

void DemoLessonKit::RefreshShortcuts() {
  for (const auto& [row, action] : rows_) {
    if (row) ShowShortcut(*row, action);
  }
}

void DemoLessonKit::ShowShortcut(QQuickItem& row, const QString& action) const {
  row.setProperty("value", Shortcut(action));
}

QVariantMap DemoLessonKit::ViewProperties() { return {{QStringLiteral("texts"), QVariant::fromValue<QObject*>(&texts_)}}; }
