#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <optional>

#include "Foundation/Strings.h"

class QQuickItem;

// Binds a check box to starting the program at login, with the note under it; the settings'
// general section and the first-run wizard share it. The toggle always ends up showing the state
// that really holds: a change that did not take effect is put back and the note says so. While the
// installed store copy manages the setting, the toggle is disabled.
class LaunchAtLoginControl : public QObject {
  Q_OBJECT
 public:
  // Over the system's switch.
  static void Bind(QQuickItem& toggle, QQuickItem& note, const Strings& strings);
  // `set` takes the wanted state and answers the state in force afterwards.
  static void Bind(QQuickItem& toggle, QQuickItem& note, const Strings& strings, bool managedByStore,
                   const std::function<bool()>& isOn, std::function<bool(bool)> set);

  // A plain copy beside an installed store copy leaves start at login to the store copy.
  static bool ManagedByStore();
  // Asks `set` for the wanted state: the state in force when it is not the wanted one (the change
  // failed and the note is due), none when the change took effect.
  static std::optional<bool> Change(bool wanted, const std::function<bool(bool)>& set);

 private Q_SLOTS:
  void Toggled();

 private:
  LaunchAtLoginControl(QQuickItem& toggle, QQuickItem& note, const Strings& strings, std::function<bool(bool)> set);

  QPointer<QQuickItem> toggle_;
  QPointer<QQuickItem> note_;
  Strings strings_;
  std::function<bool(bool)> set_;
  bool putting_ = false;
};
