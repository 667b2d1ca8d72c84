// What the user does with the demonstrations, the tray and the interface language while the
// first-run wizard is open, one row each: the program started as its first start starts it, the
// wizard open at its try-out, where the last start left it, over the toy recogniser installed and
// ready. Each row checks that the wizard stays open at the step it should be on, in the interface
// language of the moment, and that a demonstrations window open before stays open at the page the
// user had chosen, its texts in that language too.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <functional>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Onboarding/OnboardingWindow.h"
#include "Settings/SettingsWindow.h"
#include "Settings/settings_blocks.h"
#include "Demonstrations/shown_demo_surface.h"
#include "Shell/program_on_desk.h"
#include "Speech/engine/speech_fixtures.h"
#include "await_task.h"
#include "qml_warnings.h"

namespace wizard_and_demonstrations_against_features_test {

using namespace Qt::StringLiterals;

class WizardAndDemonstrationsAgainstFeatures;
using WizardStep = std::function<void(WizardAndDemonstrationsAgainstFeatures&)>;

struct WizardRow {
  const char* name;
  bool demoBefore;   // whether the demonstrations are open, at a page the user chose, before the step
  WizardStep during;
  const char16_t* language = u"en";  // the interface language afterwards
  bool movedOn = false;   // whether the wizard shows another step afterwards
  bool demoAfter = true;  // whether the demonstrations are open afterwards
  bool settings = false;  // whether the settings window is open afterwards
};

void PrintTo(const WizardRow& row, std::ostream* out) { *out << row.name; }

class WizardAndDemonstrationsAgainstFeatures : public ProgramOnDesk, public testing::WithParamInterface<WizardRow> {
 public:
  OnboardingWindow* Wizard() const { return features.Looks.Wizard(); }
  // The page the demonstrations' sidebar shows as chosen, and the last page it lists.
  static QString DemoPage(bool chosen) {
    QString found;
    for (const QVariant& section : ShownDemoSurface()->property("sections").toList()) {
      for (const QVariant& page : section.toMap().value(u"pages"_s).toList()) {
        if (!chosen || page.toMap().value(u"selected"_s).toBool()) found = page.toMap().value(u"id"_s).toString();
      }
    }
    return found;
  }
  void OpenTheDemonstrationsFromTheTray() {
    shell->OnMenuAction(u"demo"_s);
    ASSERT_TRUE(EventsUntil([] { return ShownDemoSurface() != nullptr; }));
  }
  void OpenTheSettingsFromTheTray() {
    shell->OnMenuAction(u"settings"_s);
    ASSERT_NE(shell->SettingsWindow(), nullptr);
  }
  void PressNextInTheWizard() { Click(Wizard()->Element(u"NextButton"_s)); }
  void ChooseTheLanguageInTheSettings(const QString& code) {
    ASSERT_NO_FATAL_FAILURE(OpenTheSettingsFromTheTray());
    ASSERT_TRUE(ChooseInterfaceLanguage(*dynamic_cast<SettingsWindow*>(shell->SettingsWindow()), code));
    QCoreApplication::processEvents();
  }
  // The account section's button that runs the wizard again from its first step.
  void RunTheWizardAgainFromTheSettings() {
    shell->OpenSettingsSection(u"account"_s);
    auto* settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(ClickSettingsButton(*settings, "account.reopenOnboarding"));
    QCoreApplication::processEvents();
  }
  void ChooseTheLanguageInTheWizard(const QString& code) {
    ASSERT_TRUE(QMetaObject::invokeMethod(Wizard()->Element(u"LanguageSlot"_s), "chosen", Q_ARG(QString, code)));
    QCoreApplication::processEvents();
  }

 protected:
  void SetUp() override {
    ProgramOnDesk::SetUp();
    InterfaceLanguageStore().Save(u"en"_s);
    model.Install();
    OnboardingStore().Save(u"tryout"_s);
  }
  void TearDown() override {
    ProgramOnDesk::TearDown();
    for (const char* name : {"interface-language.txt", "settings-section.txt"}) QFile::remove(AppFolders::InRoot(QString::fromLatin1(name)));
    EXPECT_EQ(warnings.Text(), QString());
  }

  QmlWarnings warnings;
  ToyModelFolder model;
};

TEST_P(WizardAndDemonstrationsAgainstFeatures, TheWizardAndTheDemonstrationsKeepTheirPlaceInTheLanguageOfTheMoment) {
  const WizardRow& row = GetParam();
  Start();
  shell->Start();
  ASSERT_NE(Wizard(), nullptr) << "the first start opens the wizard";
  ASSERT_TRUE(EventsUntil([&] { return Wizard()->Element(u"NextButton"_s)->isEnabled(); })) << "the model is ready";
  const QString step = Wizard()->Current();
  QString page;
  if (row.demoBefore) {
    ASSERT_NO_FATAL_FAILURE(OpenTheDemonstrationsFromTheTray());
    page = DemoPage(false);  // the user goes to a page of their own
    ASSERT_TRUE(QMetaObject::invokeMethod(ShownDemoSurface(), "pageClicked", Q_ARG(QString, page)));
    ASSERT_EQ(DemoPage(true), page);
  }

  row.during(*this);
  if (HasFatalFailure()) return;
  const QString language = QString::fromUtf16(row.language);
  const Strings texts = Strings::For(language);
  ASSERT_NE(Wizard(), nullptr) << "the wizard stays open";
  EXPECT_TRUE(Wizard()->Window().isVisible());
  EXPECT_EQ(Wizard()->Texts().get_Language(), language);
  if (row.movedOn) {
    EXPECT_NE(Wizard()->Current(), step);
  } else {
    EXPECT_EQ(Wizard()->Current(), step);
  }
  EXPECT_EQ(OnboardingStore().Load(), Wizard()->Current()) << "the progress kept is the step shown";
  if (row.demoAfter) {
    ASSERT_TRUE(EventsUntil([] { return ShownDemoSurface() != nullptr; })) << "the demonstrations stay open";
    EXPECT_EQ(ShownDemoSurface()->window()->title(), texts.get_Item(u"demo.title"_s));
    if (row.demoBefore) {
      EXPECT_EQ(DemoPage(true), page) << "at the page the user chose";
    }
  } else {
    EXPECT_EQ(ShownDemoSurface(), nullptr);
  }
  EXPECT_EQ(shell->SettingsWindow() != nullptr, row.settings);
}

const WizardRow kRows[] = {
    {"TheDemonstrationsOpenedFromTheTrayWhileTheWizardIsOpen", false,
     [](auto& rig) { rig.OpenTheDemonstrationsFromTheTray(); }},
    {"TheWizardsStepChangedWhileTheDemonstrationsAreOpen", true, [](auto& rig) { rig.PressNextInTheWizard(); }, u"en", true},
    {"TheWizardRunAgainFromTheSettingsWhileTheDemonstrationsAreOpen", true,
     [](auto& rig) { rig.RunTheWizardAgainFromTheSettings(); }, u"en", true, true, true},
    {"TheSettingsOpenedFromTheTrayDuringTheWizard", false, [](auto& rig) { rig.OpenTheSettingsFromTheTray(); }, u"en",
     false, false, true},
    {"TheInterfaceLanguageChangedInTheSettingsWhileTheDemonstrationsAreOpen", true,
     [](auto& rig) { rig.ChooseTheLanguageInTheSettings(u"ru"_s); }, u"ru", false, true, true},
    {"TheInterfaceLanguageChangedInTheWizardWhileTheDemonstrationsAreOpen", true,
     [](auto& rig) { rig.ChooseTheLanguageInTheWizard(u"uk"_s); }, u"uk"},
};

INSTANTIATE_TEST_SUITE_P(Rows, WizardAndDemonstrationsAgainstFeatures, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<WizardRow>& info) { return std::string(info.param.name); });

}  // namespace wizard_and_demonstrations_against_features_test
