#include "Settings/LaunchAtLoginControl.h"

#include <QtQuick/QQuickItem>

#include "Windows/LaunchAtLogin.h"

LaunchAtLoginControl::LaunchAtLoginControl(QQuickItem& toggle, QQuickItem& note, const Strings& strings,
                                           std::function<bool(bool)> set)
    : QObject(&toggle), toggle_(&toggle), note_(&note), strings_(strings), set_(std::move(set)) {}

void LaunchAtLoginControl::Bind(QQuickItem& toggle, QQuickItem& note, const Strings& strings) {
  Bind(toggle, note, strings, ManagedByStore(), &LaunchAtLogin::IsOn, &LaunchAtLogin::Set);
}

bool LaunchAtLoginControl::ManagedByStore() {
  return !PackageIdentity::IsPackaged() && PackageIdentity::StoreInstallationPresent();
}

std::optional<bool> LaunchAtLoginControl::Change(bool wanted, const std::function<bool(bool)>& set) {
  const bool result = set(wanted);
  return result != wanted ? std::optional<bool>(result) : std::nullopt;
}

void LaunchAtLoginControl::Bind(QQuickItem& toggle, QQuickItem& note, const Strings& strings, bool managedByStore,
                                const std::function<bool()>& isOn, std::function<bool(bool)> set) {
  note.setProperty("text", managedByStore ? strings.get_Item(QStringLiteral("windows.launchAtLogin.managedByStore"))
                                          : QString());
  note.setVisible(managedByStore);
  toggle.setEnabled(!managedByStore);
  toggle.setProperty("checked", !managedByStore && isOn());
  if (managedByStore) return;
  auto* binding = new LaunchAtLoginControl(toggle, note, strings, std::move(set));
  connect(&toggle, SIGNAL(toggled()), binding, SLOT(Toggled()));
}

void LaunchAtLoginControl::Toggled() {
  if (putting_ || !toggle_ || !note_) return;
  const std::optional<bool> inForce = Change(toggle_->property("checked").toBool(), set_);
  note_->setVisible(inForce.has_value());
  if (!inForce) return;
  note_->setProperty("text", strings_.get_Item(QStringLiteral("windows.launchAtLogin.changeFailed")));
  putting_ = true;
  toggle_->setProperty("checked", *inForce);
  putting_ = false;
}
