/*
 * Remembers at most one demonstrations window in a QPointer, which empties itself when the window
 * is destroyed. Opening refreshes the availability, reads the catalogue from the core and hands
 * the window its hooks; a language change closes it and opens a new one at the selected page.
 * Closing forgets the pointer and leaves the deletion to the event loop.
 */
#include "Shell/Demonstrations/DemoControl.h"

#include <QtQuick/QQuickWindow>

#include "Demonstrations/DemoWindow.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreRefusedException.h"
#include "Shell/AppShell.h"
#include "Shell/ShellHotkeys.h"
#include "Shell/SmartKeyboard/SmartKeyboardServices.h"
#include "Shell/Demonstrations/WhatsNewControl.h"
#include "Windows/SmartKeyboardAvailabilityStore.h"
#include "Windows/WindowFront.h"

DemoControl::DemoControl(Wiring wiring) : with_(std::move(wiring)) {
  // Queued, so the refresh runs from this object's event loop and not inside the emitter's call,
  // whichever thread emits.
  connect(&SmartKeyboardAvailabilityStore::Events(), &SmartKeyboardAvailabilityEvents::Changed, this,
          &DemoControl::RefreshAvailability, Qt::QueuedConnection);
}

DemoControl::~DemoControl() { Close(); }

void DemoControl::OpenDemo(const std::optional<QString>& startPage) {
  if (window_) {
    WindowFront::Restore(window_->Window());
    return;
  }
  if (with_.RefreshSmartKeyboardAvailability) with_.RefreshSmartKeyboardAvailability();
  else SmartKeyboardServices::RefreshSmartKeyboardAvailability();
  DemoWindow::Catalogue catalogue;
  try {
    CoreBridge::DemoCatalogRecord record = CoreBridge::DemoCatalog();
    catalogue = {std::move(record.Sections), std::move(record.Pages)};
  } catch (const CoreRefusedException& refusal) {
    AppLog::Note(QStringLiteral("показ возможностей: каталог не прочитан — ") + refusal.LogMessage());
    return;
  }
  // The hooks capture a copy of this function and call it at each use, so a shell that appears
  // after the window opened is still found.
  const std::function<ShellHotkeys*()> combos = with_.Combos;
  const auto taken = [combos](const QString& action) {
    const ShellHotkeys* hotkeys = combos ? combos() : nullptr;
    return hotkeys ? hotkeys->HeldElsewhere(action) : QString();
  };
  DemoWindow::Hooks hooks{[combos](const QString& action) { return WhatsNewControl::DemoShortcut(combos ? combos() : nullptr, action); },
                          taken, with_.OpenSettings, with_.SmartKeyboardShown, std::nullopt};
  auto* window = new DemoWindow(AppShell::InterfaceStrings(), std::move(hooks), std::move(catalogue), startPage);
  window_ = window;
  // Forgotten on close while it is still the remembered one; deleted once its close returns.
  connect(window, &DemoWindow::Ended, this, [this, window] {
    if (window_ == window) window_.clear();
    window->deleteLater();
  });
  window->Open();
  window->Window().requestActivate();
}

void DemoControl::RelanguageDemo() {
  if (!window_) return;
  // Read before Close, which clears `window_`.
  const std::optional<QString> page = window_->SelectedId();
  Close();
  OpenDemo(page);
}

void DemoControl::RefreshAvailability() {
  if (window_) window_->RefreshAvailability();
}

void DemoControl::Close() {
  if (!window_) return;
  DemoWindow* old = window_.data();
  // Cleared first, so an Ended handler run by close() finds no match. Qt deletes the object once
  // even if deleteLater is called twice.
  window_.clear();
  old->Window().close();
  old->deleteLater();
}
