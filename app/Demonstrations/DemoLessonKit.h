#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <utility>
#include <vector>

#include "Foundation/Strings.h"

class QQuickItem;

// The interface texts as the lessons' markup reads them: `texts.get(key)`.
class DemoTexts : public QObject {
  Q_OBJECT
 public:
  explicit DemoTexts(Strings strings, QObject* parent = nullptr) : QObject(parent), strings_(std::move(strings)) {}
  Q_INVOKABLE QString get(const QString& key) const { return strings_.get_Item(key); }
  const Strings& Table() const { return strings_; }

 private:
  Strings strings_;
};

// What one shown page's lesson takes from the window: the texts, the display text of each action's
// key combination, and the rows that show combinations, refreshed when the window comes back to
// the front.
class DemoLessonKit {
 public:
  struct Combinations {
    // The display text of the action's combination; empty when none is bound.
    std::function<QString(const QString& action)> ShortcutFor;
    // The action's combination when another program holds it; empty otherwise.
    std::function<QString(const QString& action)> TakenShortcutFor;
  };

  DemoLessonKit(Combinations combinations, Strings strings);
  DemoLessonKit(const DemoLessonKit&) = delete;
  DemoLessonKit& operator=(const DemoLessonKit&) = delete;

  const Strings& Texts() const { return texts_.Table(); }
  QString Text(const QString& key) const { return texts_.get(key); }
  // The markup's handle on the texts; lives as long as the kit.
  DemoTexts* TextsObject() { return &texts_; }
  // The action's combination, or the text that stands for it when it cannot be pressed.
  QString Shortcut(const QString& action) const;
  // Shows the action's combination in the row (a ShortcutRow of the markup) and keeps it fresh.
  void ShortcutRow(QQuickItem* row, const QString& label, const QString& action);
  void RefreshShortcuts();
  // The initial properties every lesson view gets.
  QVariantMap ViewProperties();

 private:
  void ShowShortcut(QQuickItem& row, const QString& action) const;

  Combinations combinations_;
  DemoTexts texts_;
  std::vector<std::pair<QPointer<QQuickItem>, QString>> rows_;
};
