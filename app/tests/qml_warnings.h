#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlError>
#include <QtQuick/QQuickItem>

#include "Hud/HudQml.h"

// Collects what the program's QML engine warns about (binding errors, loops, unknown names) while
// it lives; a surface test fails on any.
class QmlWarnings {
 public:
  QmlWarnings() {
    connection_ = QObject::connect(&HudQml::Engine(), &QQmlEngine::warnings, [this](const QList<QQmlError>& warnings) {
      for (const QQmlError& warning : warnings) texts_ << warning.toString();
    });
  }
  ~QmlWarnings() { QObject::disconnect(connection_); }
  QmlWarnings(const QmlWarnings&) = delete;
  QmlWarnings& operator=(const QmlWarnings&) = delete;

  QString Text() const { return texts_.join(u'\n'); }

 private:
  QMetaObject::Connection connection_;
  QStringList texts_;
};

// What a click on a surface's button does: its clicked handler runs.
inline void Click(QQuickItem* button) { QMetaObject::invokeMethod(button, "clicked"); }
// A key pressed on a window, as its focused item hears it.
inline void PressKey(QWindow* window, int key) {
  QCoreApplication::processEvents();
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &press);
}

// An item of a drawn surface by name, where repeaters and loaders put their items too (they are
// children in the item tree, not in the object tree).
inline QQuickItem* DrawnNamed(QQuickItem* item, const QString& name) {
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = DrawnNamed(child, name)) return found;
  }
  return nullptr;
}

// The first drawn item, in the item tree's order, that raises the signal (a surface's own root).
inline QQuickItem* DrawnWithSignal(QQuickItem* item, const char* signal) {
  if (item->metaObject()->indexOfSignal(signal) >= 0) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = DrawnWithSignal(child, signal)) return found;
  }
  return nullptr;
}

// Every drawn item by that name, in the item tree's order.
inline QList<QQuickItem*> AllDrawnNamed(QQuickItem* item, const QString& name) {
  QList<QQuickItem*> found;
  if (item->objectName() == name) found.append(item);
  for (QQuickItem* child : item->childItems()) found.append(AllDrawnNamed(child, name));
  return found;
}

// The keys of the key caps drawn under an item, in order.
inline QStringList PlateKeys(QQuickItem& item) {
  QStringList keys;
  for (const QQuickItem* plate : AllDrawnNamed(&item, QStringLiteral("KeyPlate"))) keys << plate->property("key").toString();
  return keys;
}
