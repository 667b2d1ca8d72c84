/*
 * Decides at start whether the what's-new deck is due, shows it and opens it again after a
 * language change. The session is owned here and not by the window, so it can be handed from a
 * closed window to its successor. A wrapper around the shell's windows calls this at the right
 * moments and adds the demonstrations window, which shares the same shortcut and smart keyboard
 * functions.
 */
#include "Shell/Demonstrations/WhatsNewControl.h"

#include <QtQuick/QQuickWindow>

#include "Foundation/AppLog.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/Stores/AutoKeyboardStore.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/SystemFailureException.h"
#include "Shell/AppShell.h"
#include "Shell/ShellHotkeys.h"
#include "Windows/SmartKeyboardAvailabilityStore.h"

WhatsNewControl::WhatsNewControl(Wiring wiring) : with_(std::move(wiring)) {
  connect(&SmartKeyboardAvailabilityStore::Events(), &SmartKeyboardAvailabilityEvents::Changed, this,
          &WhatsNewControl::RefreshWhatsNewAvailability, Qt::QueuedConnection);
}

WhatsNewControl::~WhatsNewControl() { Close(); }

void WhatsNewControl::ShowWhatsNewIfNeeded() {
  if (!with_.PlainLaunch || window_) return;
  // A refusal by the core or a system failure costs just the what's-new window: it is logged and
  // the start goes on.
  try {
    auto session = std::make_unique<WhatsNewSession>(WhatsNewRelease::Load(with_.Manifest), with_.Build, with_.Store,
                                                     with_.SmartKeyboardShown());
    if (session->Prepare(with_.ExistingInstallation(), with_.FirstRunOpen && with_.FirstRunOpen())) {
      OpenWhatsNew(std::move(session));
    }
  } catch (const CoreRefusedException& refusal) {
    AppLog::Note(QStringLiteral("что нового: показ не решён — ") + refusal.LogMessage());
  } catch (const SystemFailureException& failure) {
    AppLog::Note(QStringLiteral("что нового: показ не решён — ") + failure.Message());
  }
}

void WhatsNewControl::OpenWhatsNew(std::unique_ptr<WhatsNewSession> session) {
  // Stored before the window is built, because the window works on the session this member owns.
  session_ = std::move(session);
  const std::function<ShellHotkeys*()> combos = with_.Combos;
  WhatsNewWindow::Hooks hooks{[combos](const QString& action) { return DemoShortcut(combos ? combos() : nullptr, action); },
                              with_.SmartKeyboardShown};
  auto* window = new WhatsNewWindow(AppShell::InterfaceStrings(), *session_, std::move(hooks));
  window_ = window;
  // Forgotten on close while it is still the remembered one; deleted once its close returns.
  connect(window, &WhatsNewWindow::Closed, this, [this, window] {
    if (window_ == window) window_.clear();
    window->deleteLater();
  });
  window->Show();
}

void WhatsNewControl::RelanguageWhatsNew() {
  if (!window_) return;
  WhatsNewWindow* old = window_.data();
  window_.clear();
  // The local pointer keeps the session alive while the old window closes. A finished deck's
  // session is destroyed with it on return; an unfinished one moves into the new window's turn.
  std::unique_ptr<WhatsNewSession> session = std::move(session_);
  old->SetReplacing();
  old->Close();
  // A finished deck is not shown again; the closed window no longer touches its session.
  if (!session->IsFinished()) OpenWhatsNew(std::move(session));
}

void WhatsNewControl::RefreshWhatsNewAvailability() {
  // A deck prepared with the smart keyboard offered closes once `SmartKeyboardShown` says false,
  // and the other way round. It is not rebuilt here.
  if (window_ && session_ && session_->SmartKeyboardOffered() != with_.SmartKeyboardShown()) window_->Close();
}

void WhatsNewControl::Close() {
  if (window_) window_->Close();
}

// Actions other than `autoKeyboardConvert` are answered by the shell's combinations. That one has
// its keys in the automatic keyboard's settings and gets a label only while it is registered.
// Failures of the system, the store or the JSON end as an empty label.
QString WhatsNewControl::DemoShortcut(const ShellHotkeys* combos, const QString& action) {
  if (combos == nullptr) return QStringLiteral("");
  try {
    if (action != QLatin1String("autoKeyboardConvert")) return combos->ShortcutFor(action, false);
    if (combos->Registered().count(action) == 0) return QStringLiteral("");
    const nlohmann::json settings = nlohmann::json::parse(AutoKeyboardStore().Load().toStdString());
    const auto stored = settings.is_object() ? settings.find("convertSelectionCombo") : settings.end();
    // Settings that are not an object, and an object without the key, both arrive here as
    // `settings.end()` and are passed on as a null pointer.
    const std::optional<KeyCombo> combo = ShellHotkeys::ComboFrom(stored == settings.end() ? nullptr : &*stored);
    return combo ? ShellHotkeys::Describe(*combo, false) : QStringLiteral("");
  } catch (const SystemFailureException&) {
  } catch (const StoreException&) {
  } catch (const nlohmann::json::exception&) {
  }
  return QStringLiteral("");
}

WhatsNewWindows::WhatsNewWindows(std::shared_ptr<ShellWindows> inner, std::shared_ptr<WhatsNewControl> control,
                                 Demonstrations demonstrations)
    : ShellWindowsRelay(std::move(inner)), control_(std::move(control)), demonstrations_(std::move(demonstrations)) {
  // Reads the members, since the constructor's parameters have already been moved from. The empty
  // last field makes DemoControl refresh the shared availability through SmartKeyboardServices.
  demos_ = std::make_unique<DemoControl>(DemoControl::Wiring{control_->Combos(), control_->SmartKeyboardShown(),
                                                             demonstrations_.OpenSettings, {}});
}

void WhatsNewWindows::WireInto(ShellFeatures& features, WhatsNewControl::Wiring wiring, Demonstrations demonstrations) {
  std::shared_ptr<ShellWindows> inner = features.Windows;
  // Defaults fill just the functions the caller left empty.
  if (!wiring.SmartKeyboardShown) wiring.SmartKeyboardShown = [] { return SmartKeyboardAvailabilityStore::Shared().Current().IsVisible(); };
  // Held weakly, so this function does not keep the wrapped windows alive; once they are gone the
  // answer is false. The weak pointer is taken before `inner` is moved into the wrapper below.
  if (!wiring.FirstRunOpen) wiring.FirstRunOpen = [weak = std::weak_ptr(inner)] {
    const auto windows = weak.lock();
    return windows && windows->FirstRunOpen();
  };
  features.Windows = std::make_shared<WhatsNewWindows>(std::move(inner), std::make_shared<WhatsNewControl>(std::move(wiring)),
                                                       std::move(demonstrations));
}

void WhatsNewWindows::ShowFirstRun() {
  // The wrapped windows go first, so that what's new asks about an open wizard after the wizard
  // had its chance to open.
  Inner().ShowFirstRun();
  control_->ShowWhatsNewIfNeeded();
}

void WhatsNewWindows::Relanguage() {
  Inner().Relanguage();
  control_->RelanguageWhatsNew();
  demos_->RelanguageDemo();
}

void WhatsNewWindows::OpenDemo() { demos_->OpenDemo(); }

void WhatsNewWindows::CloseForExit() {
  demos_->Close();
  control_->Close();
  Inner().CloseForExit();
}

bool WhatsNewWindows::TakesPasteLast(bool fromMenu) {
  // The practice is asked first; when it takes the action, the wrapped windows are not asked.
  if (demonstrations_.TakesPasteLast && demonstrations_.TakesPasteLast(fromMenu)) return true;
  return Inner().TakesPasteLast(fromMenu);
}
