// The general section: the interface language, start at login, the microphone permission and the
// two consents.
#include "Foundation/AppLog.h"
#include "Foundation/InterfaceLanguageRules.h"
#include "Settings/LaunchAtLoginControl.h"
#include "Settings/SettingsBlocks.h"
#include "Settings/SettingsWindow.h"
#include "Web/UsageCounters.h"
#include "Windows/LaunchAtLogin.h"
#include "Windows/WindowsPermissions.h"

// Builds the general section from stored values and saves what its switches and language picker
// report back. AddGeneralBlocks reads the stores afresh on each call, so a changed state becomes
// visible by drawing the page again rather than by editing single blocks. FollowGeneralSection
// ties the change signals of the two consents and of start at login to such a redraw, while the
// login switch also redraws from its own handler. Handlers are registered through Act while the
// blocks are built.
void SettingsWindow::AddGeneralBlocks() {
  using namespace SettingsBlocks;
  Add(Heading(Text("settings.general.languageSection")));
  Add(Card({Row(Text("settings.general.languagePicker"), LanguageChoice())}));
  Add(Heading(Text("settings.general.launchSection")));
  Add(LaunchAtLoginCard());
  Add(Heading(Text("settings.general.permissionsSection")));
  Add(PermissionsCard());
  Add(Heading(Text("account.helpImprove")));
  // The optional keeps "not answered yet" apart from a refusal. Both draw the switch off through
  // value_or(false), but the hint about the local queue is added just for the unanswered case.
  const std::optional<bool> usage = usageConsent_.Load();
  QVariantList counters{
      Row(Text("counters.toggle"), Switch(usage.value_or(false), Text("counters.toggle"),
                                          Act([this](const QVariant& on) { SaveUsageConsent(on.toBool()); }))),
      Hint(Text("counters.explain")), Hint(Text("counters.never")), Hint(Text("counters.linkNotice"))};
  if (!usage) counters.append(Hint(Text("windows.onboarding.usage.localQueue")));
  Add(Card(counters));
  // Decides two things further down: whether an unusable log is mentioned, and whether the button
  // that opens the log is drawn.
  const bool reports = reportConsent_.Load();
  QVariantList consent{Row(Text("reportConsent.toggle"), ReportConsentSwitch()), Hint(Text("reportConsent.explain"))};
  // With the consent given a report carries the log: one that cannot be written is said here.
  if (reports && AppLog::Unusable()) consent.append(Hint(Text("settings.general.logUnusable").arg(AppLog::Path())));
  Add(Card(consent, QStringLiteral("reportConsent.toggle")));
  if (reports) {
    Add(Button(Text("settings.general.openLog"), Act([this](const QVariant&) { OpenLog(); })));
  }
}

// Each call adds three more connections, so one call per window is enough. With this as the
// context object Qt drops them when the window is destroyed.
void SettingsWindow::FollowGeneralSection() {
  // Queued: a switch of this window redraws the page once its own handler has returned.
  const auto redraw = [this] {
    // The signals also arrive while another section is open, and that one must not be rebuilt for
    // a change it does not show.
    if (current_ == QStringLiteral("general")) Show(current_);
  };
  connect(&ReportConsentStore::Events(), &ReportConsentEvents::Changed, this, redraw, Qt::QueuedConnection);
  connect(&UsageConsentStore::Events(), &UsageConsentEvents::Changed, this, redraw, Qt::QueuedConnection);
  connect(&LaunchAtLogin::Events(), &LaunchAtLoginEvents::Changed, this, redraw, Qt::QueuedConnection);
}

// The picker's index is one more than the position in the offered codes, because entry 0 is
// "follow the system", which is stored as an empty string.
QVariantMap SettingsWindow::LanguageChoice() {
  const QStringList codes = InterfaceLanguageRules::Offered();
  QStringList items{Text("settings.general.followSystem")};
  const QString namePrefix = QStringLiteral("settings.general.language.");
  for (const QString& code : codes) items << strings_.get_Item(namePrefix + code);
  const QString stored = interfaceLanguage_.Load();
  // With three codes and the second one stored, indexOf gives 1 and the selection is 2. A stored
  // code that is not offered gives -1 and so falls on 0, follow the system.
  const int selected = stored.isEmpty() ? 0 : static_cast<int>(codes.indexOf(stored)) + 1;
  // The codes are captured by value, so the index is resolved against the same list the picker was
  // filled from.
  return SettingsBlocks::Choice(items, selected, 220, Act([this, codes, stored](const QVariant& index) {
                                  const int at = index.toInt();
                                  // Of three codes, index 3 takes codes[2]; 0, 4 or a negative
                                  // index gives the empty string.
                                  const QString chosen = at > 0 && at <= codes.size() ? codes[at - 1] : QString();
                                  if (chosen == stored) return;
                                  interfaceLanguage_.Save(chosen);
                                  Q_EMIT InterfaceLanguageChanged(chosen);
                                }));
}

// When the store manages the start at login, the switch is drawn off and disabled and the footnote
// says why; otherwise the footnote is the note of the last failed change, if there is one.
QVariantMap SettingsWindow::LaunchAtLoginCard() {
  using namespace SettingsBlocks;
  const QString name = Text("settings.general.launchAtLogin");
  const bool managedByStore = LaunchAtLoginControl::ManagedByStore();
  const QString footnote = managedByStore ? Text("windows.launchAtLogin.managedByStore") : launchFailure_;
  // The page is drawn again with the state in force; the note of a failed change stays until a
  // change takes effect.
  const QString flip = Act([this](const QVariant& on) {
    // Change returns a value when it failed and nothing when it worked.
    const bool failed = LaunchAtLoginControl::Change(on.toBool(), &LaunchAtLogin::Set).has_value();
    launchFailure_ = failed ? Text("windows.launchAtLogin.changeFailed") : QString();
    Show(QStringLiteral("general"));
  });
  QVariantList items{Row(name, Switch(!managedByStore && LaunchAtLogin::IsOn(), name, flip, !managedByStore))};
  if (!footnote.isEmpty()) items.append(Hint(footnote));
  return Card(items);
}

// Each state other than Granted gets the button that opens the microphone page of the Windows
// settings.
QVariantMap SettingsWindow::PermissionsCard() {
  using namespace SettingsBlocks;
  const QString label = Text("permissions.microphone.label");
  if (WindowsPermissions().MicrophoneState() == PermissionState::Granted) {
    return Card({Row(label, Shown(Text("permissions.status.granted"))), Hint(Text("settings.general.allPermissionsGranted"))});
  }
  const QString open = Act([](const QVariant&) {
    WindowsPermissions::OpenSettingsPage(QStringLiteral("ms-settings:privacy-microphone"));
  });
  return Card({Row(label, Button(Text("onboarding.permissions.openSystemSettings"), open)),
               Hint(Text("permissions.microphone.reason")),
               Hint(Text("settings.general.missingPermissionsPrefix") + label)});
}

// The handler just saves. The log button and the hint depend on the same consent and follow
// through the redraw connected in FollowGeneralSection.
QVariantMap SettingsWindow::ReportConsentSwitch() {
  const QString name = Text("reportConsent.toggle");
  return SettingsBlocks::Switch(reportConsent_.Load(), name,
                                Act([this](const QVariant& on) { reportConsent_.Save(on.toBool()); }));
}

void SettingsWindow::SaveUsageConsent(bool on) {
  // Through the counters, which release the events queued until consent or discard what they kept.
  UsageCounters([](const QString& line) { AppLog::Note(line); },
                UsageWindowStore(places_.DataFolder + QStringLiteral("/usage-window.json")), usageConsent_)
      .SaveConsent(on, false);
}
