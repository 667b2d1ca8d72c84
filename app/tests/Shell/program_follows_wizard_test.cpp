// The program as it starts, on the desk, following what the settings window and the first-run wizard
// change while it runs: a new interface language reaches the HUD, from either; the languages the
// wizard chooses are the program's own.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Hud/DictationHudView.h"
#include "Hud/DictationHudWindow.h"
#include "Onboarding/OnboardingWindow.h"
#include "Settings/SettingsWindow.h"
#include "Settings/settings_blocks.h"
#include "Shell/program_on_desk.h"
#include "Translation/ChosenTranslationLanguages.h"
#include "await_task.h"

namespace program_follows_wizard_test {

using namespace Qt::StringLiterals;

class ProgramFollowsWizardTest : public ProgramOnDesk {
 protected:
  void SetUp() override {
    ProgramOnDesk::SetUp();
    InterfaceLanguageStore().Save(u"en"_s);
  }
  void TearDown() override {
    ProgramOnDesk::TearDown();
    for (const char* name : {"interface-language.txt", "translation-style.json", "settings-section.txt"}) {
      QFile::remove(AppFolders::InRoot(QString::fromLatin1(name)));
    }
  }

  // The wizard as the shell opens it at a first start.
  OnboardingWindow* OpenWizard() {
    OnboardingStore().Reset();
    features.Windows->ShowFirstRun();
    return features.Looks.Wizard();
  }
  QString StopTip() const { return features.Looks.Hud()->View().Element(u"Stop"_s)->property("toolTip").toString(); }
  SettingsWindow& Settings() const { return *dynamic_cast<SettingsWindow*>(shell->SettingsWindow()); }
};

// The HUD draws its texts once: it is made again in each new language, from the settings window's
// list and from the wizard's language step, and stays ready off screen for the next dictation.
TEST_F(ProgramFollowsWizardTest, TheHudSpeaksTheLanguageChosenInTheSettingsWindowAndInTheWizard) {
  Start();
  features.Windows->MakeHud();  // as the start makes it
  ASSERT_EQ(StopTip(), Strings::For(u"en"_s).get_Item(u"hud.stopDictation"_s));

  shell->OpenSettingsSection(u"general"_s);
  ASSERT_TRUE(ChooseInterfaceLanguage(Settings(), u"ru"_s));
  ASSERT_NE(features.Looks.Hud(), nullptr);
  EXPECT_EQ(StopTip(), Strings::For(u"ru"_s).get_Item(u"hud.stopDictation"_s));
  EXPECT_FALSE(features.Looks.Hud()->Window().isVisible());

  OnboardingWindow* wizard = OpenWizard();
  ASSERT_NE(wizard, nullptr);
  ASSERT_TRUE(QMetaObject::invokeMethod(wizard->Element(u"LanguageSlot"_s), "chosen", Q_ARG(QString, u"uk"_s)));
  QCoreApplication::processEvents();
  ASSERT_NE(features.Looks.Hud(), nullptr);
  EXPECT_EQ(StopTip(), Strings::For(u"uk"_s).get_Item(u"hud.stopDictation"_s));
}

// A language the wizard's languages step adds is one of the program's chosen languages at once: the
// HUD's chips show it, and the wizard, the HUD and the settings' card share one download queue.
TEST_F(ProgramFollowsWizardTest, ALanguageTheWizardChoosesReachesTheHudsChips) {
  Start();
  features.Windows->MakeHud();
  OnboardingWindow* wizard = OpenWizard();
  ASSERT_NE(wizard, nullptr);
  const std::shared_ptr<ChosenTranslationLanguages> languages = wizard->TranslationLanguages();
  ASSERT_NE(languages, nullptr);
  DictationHudView& hud = features.Looks.Hud()->View();
  EXPECT_EQ(languages.get(), hud.LanguagesModel.get()) << "the program's own model";

  languages->Choose(u"fr"_s);  // as the step's languages card does with the user's pick
  const auto chips = [&hud] {
    QStringList codes;
    for (const QVariant& chip : hud.Capsule()->property("languageChips").toList()) codes.append(chip.toMap().value(u"code"_s).toString());
    return codes;
  };
  EXPECT_TRUE(EventsUntil([&] { return chips().contains(u"fr"_s); })) << chips().join(u' ').toStdString();
  languages->Remove(u"fr"_s);
}

}  // namespace program_follows_wizard_test
