/*
 * Answers accessibility queries by reading the live indicator item at each call, so it caches
 * nothing that could go stale. Place in the tree, text, state and geometry come from the Qt Quick
 * item, while the numeric range comes through the value interface that interface_cast exposes.
 */
#include "Hud/HudLevelAccessible.h"

#include <QtQuick/QQuickWindow>

#include "Hud/HudLevelIndicator.h"

HudLevelAccessible::HudLevelAccessible(HudLevelIndicator* indicator) : QAccessibleObject(indicator) {}

// The cast holds because the constructor accepts only a HudLevelIndicator.
HudLevelIndicator* HudLevelAccessible::Indicator() const { return static_cast<HudLevelIndicator*>(object()); }

QWindow* HudLevelAccessible::window() const { return Indicator()->window(); }

QAccessibleInterface* HudLevelAccessible::parent() const {
  // The nearest item above that Qt Quick reports, else the window.
  for (QQuickItem* above = Indicator()->parentItem(); above != nullptr; above = above->parentItem()) {
    // Ancestors without an interface are skipped, so the reported parent may be several items up.
    if (QAccessibleInterface* found = QAccessible::queryAccessibleInterface(above)) return found;
  }
  QQuickWindow* window = Indicator()->window();
  return window != nullptr ? QAccessible::queryAccessibleInterface(window) : nullptr;
}

QAccessibleInterface* HudLevelAccessible::child(int) const { return nullptr; }

int HudLevelAccessible::childCount() const { return 0; }

int HudLevelAccessible::indexOfChild(const QAccessibleInterface*) const { return -1; }

QString HudLevelAccessible::text(QAccessible::Text kind) const {
  // The QML's `Accessible` settings live in an attached object that Qt makes a child of the item.
  const char* property = kind == QAccessible::Name ? "name" : kind == QAccessible::Description ? "description" : nullptr;
  if (property == nullptr) return {};
  for (const QObject* attached : Indicator()->children()) {
    // The attached object is recognised by class name and read by property name, which needs no
    // private Qt Quick header.
    if (attached->inherits("QQuickAccessibleAttached")) return attached->property(property).toString();
  }
  return {};
}

QAccessible::Role HudLevelAccessible::role() const { return QAccessible::ProgressBar; }

QAccessible::State HudLevelAccessible::state() const {
  QAccessible::State state;
  state.readOnly = true;
  state.invisible = !Indicator()->isVisible();
  return state;
}

// Maps the item's box to the scene, then to the screen; without a window there is no screen
// position, so the result is empty.
QRect HudLevelAccessible::rect() const {
  const HudLevelIndicator* indicator = Indicator();
  const QQuickWindow* window = indicator->window();
  if (window == nullptr) return {};
  const QRectF scene = indicator->mapRectToScene(QRectF(0, 0, indicator->width(), indicator->height()));
  return {window->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize()};
}

void* HudLevelAccessible::interface_cast(QAccessible::InterfaceType type) {
  // Qt finds the value interface through this call. The static_cast must come before the
  // conversion to void*, because the second base class sits at a different address from the
  // object's start.
  if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
  return QAccessibleObject::interface_cast(type);
}

// The target is reported rather than the eased level, so a reader gets no in-between values.
QVariant HudLevelAccessible::currentValue() const { return Indicator()->TargetLevel(); }

void HudLevelAccessible::setCurrentValue(const QVariant&) {}

QVariant HudLevelAccessible::maximumValue() const { return 1.0; }

QVariant HudLevelAccessible::minimumValue() const { return 0.0; }

QVariant HudLevelAccessible::minimumStepSize() const { return 0.0; }
