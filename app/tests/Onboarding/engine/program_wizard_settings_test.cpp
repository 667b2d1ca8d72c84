// The first-run wizard opened again from the program's settings window, on the desk, over the toy
// recogniser installed: what the wizard stores, the settings window shows.
#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>

#include "Foundation/Stores/AccountStore.h"
#include "Foundation/Stores/UsageConsentStore.h"
#include "Onboarding/OnboardingWindow.h"
#include "Settings/SettingsWindow.h"
#include "Settings/settings_blocks.h"
#include "Shell/program_on_desk.h"
#include "Speech/engine/speech_fixtures.h"
#include "await_task.h"
#include "qml_warnings.h"

namespace program_wizard_settings_test {

using namespace Qt::StringLiterals;

class ProgramWizardSettingsTest : public ProgramOnDesk {
 protected:
  void SetUp() override {
    ProgramOnDesk::SetUp();
    model.Install();
    UsageConsentStore().Save(true);
    AccountStore().Remember(u"ann@example.com"_s, {});  // signed in before: the account step lets the wizard on
  }
  void TearDown() override {
    ProgramOnDesk::TearDown();
    AccountStore().Forget();
    UsageConsentStore().Save(std::nullopt);
  }

  SettingsWindow& Settings() const { return *dynamic_cast<SettingsWindow*>(shell->SettingsWindow()); }
  // The shown section's switch of that name, or none.
  std::optional<bool> SwitchOn(const char* nameKey) const {
    const QString name = Settings().Texts().get_Item(QString::fromLatin1(nameKey));
    for (const QVariant& block : AllSettingsBlocks(Settings().Blocks())) {
      const QVariantMap map = block.toMap();
      if (map.value(u"kind"_s) == u"switch"_s && map.value(u"name"_s) == name) return map.value(u"on"_s).toBool();
    }
    return std::nullopt;
  }
  bool ShowsButton(const char* key) const {
    const QString caption = Settings().Texts().get_Item(QString::fromLatin1(key));
    for (const QVariant& block : AllSettingsBlocks(Settings().Blocks())) {
      if (block.toMap().value(u"kind"_s) == u"button"_s && block.toMap().value(u"text"_s) == caption) return true;
    }
    return false;
  }
  // A check box of the wizard's page ticked or cleared by the user.
  static void Tick(QQuickItem* box) {
    ASSERT_NE(box, nullptr);
    QMetaObject::invokeMethod(box, "toggle");
    QMetaObject::invokeMethod(box, "toggled");
  }

  ToyModelFolder model;
};

// The wizard asked for again in the account section; the user goes to the general section and, in
// the wizard, clears the report consent, declines the counting and ticks start at login: the shown
// section follows each.
TEST_F(ProgramWizardSettingsTest, TheGeneralSectionShowsTheConsentsAndTheStartAtLoginTheWizardStored) {
  Start();
  shell->OpenSettingsSection(u"account"_s);
  ASSERT_TRUE(ClickSettingsButton(Settings(), "account.reopenOnboarding"));
  OnboardingWindow* wizard = features.Looks.Wizard();
  ASSERT_NE(wizard, nullptr);
  Settings().sectionPressed(u"general"_s);
  ASSERT_EQ(SwitchOn("reportConsent.toggle"), true);
  ASSERT_EQ(SwitchOn("counters.toggle"), true);
  ASSERT_EQ(SwitchOn("settings.general.launchAtLogin"), false);
  ASSERT_TRUE(ShowsButton("settings.general.openLog"));

  Click(wizard->Element(u"NextButton"_s));
  ASSERT_EQ(wizard->Current(), u"tryout"_s);
  ASSERT_TRUE(EventsUntil([&] { return wizard->Element(u"PracticeField"_s)->isEnabled(); }));
  Click(wizard->Element(u"NextButton"_s));
  ASSERT_EQ(wizard->Current(), u"usage"_s);
  Tick(wizard->Element(u"ReportToggle"_s));
  Click(DrawnNamed(wizard->Element(u"ConsentActions"_s), u"Decline"_s));
  ASSERT_TRUE(EventsUntil([&] { return wizard->Current() == u"done"_s; }));
  Tick(wizard->Element(u"LaunchAtLogin"_s));
  ASSERT_FALSE(ReportConsentStore().Load());
  ASSERT_EQ(UsageConsentStore().Load(), false);

  EXPECT_TRUE(EventsUntil([&] {
    return SwitchOn("reportConsent.toggle") == false && SwitchOn("counters.toggle") == false &&
           SwitchOn("settings.general.launchAtLogin") == true && !ShowsButton("settings.general.openLog");
  })) << "the report consent, the counting and start at login as stored";
  EXPECT_EQ(Settings().CurrentSection(), u"general"_s);
}

}  // namespace program_wizard_settings_test
