/*
 * Looks up the display text of an action's key combination and writes it into lesson rows,
 * remembering each row with its action so that a refresh can repeat the lookup later.
 */
#include "Demonstrations/DemoLessonKit.h"

#include <QtQuick/QQuickItem>

#include "Foundation/ComboStandIn.h"

DemoLessonKit::DemoLessonKit(Combinations combinations, Strings strings)
    : combinations_(std::move(combinations)), texts_(std::move(strings)) {}

QString DemoLessonKit::Shortcut(const QString& action) const {
  const QString combination = combinations_.ShortcutFor ? combinations_.ShortcutFor(action) : QString();
  if (!combination.isEmpty()) return combination;
  return ComboStandIn::Text(Texts(), combinations_.TakenShortcutFor ? combinations_.TakenShortcutFor(action) : QString());
}

void DemoLessonKit::ShortcutRow(QQuickItem* row, const QString& label, const QString& action) {
  if (row == nullptr) return;
  row->setProperty("label", Text(label));
  ShowShortcut(*row, action);
  rows_.emplace_back(row, action);
}

void DemoLessonKit::RefreshShortcuts() {
  for (const auto& [row, action] : rows_) {
    // The rows are held weakly: one destroyed with its view reads as null here and is skipped,
    // though its entry stays in the list.
    if (row) ShowShortcut(*row, action);
  }
}

void DemoLessonKit::ShowShortcut(QQuickItem& row, const QString& action) const {
  row.setProperty("value", Shortcut(action));
}

QVariantMap DemoLessonKit::ViewProperties() { return {{QStringLiteral("texts"), QVariant::fromValue<QObject*>(&texts_)}}; }
