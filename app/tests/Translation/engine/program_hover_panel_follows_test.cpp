// The hover panel as the program wires it, on the desk, over the tiny uk→en model, following what
// the settings window changes while it runs: a new interface language, and the improvement switch.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>
#include <QtQuick/QQuickItem>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Foundation/Stores/HoverSettingsStore.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Settings/SettingsWindow.h"
#include "Settings/settings_blocks.h"
#include "Shell/AppShell.h"
#include "Translation/Windows/HoverPanelWindow.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"
#include "test_files.h"
#include "tests/Translation/engine/model_fixtures.h"

namespace program_hover_panel_follows_test {

using namespace Qt::StringLiterals;

class ProgramHoverPanelFollowsTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    models = AppFolders::get_TranslationModels() + u"/test"_s;
    const QString folder = ModelFixtures::TranslationModel(models + u"/uk-en"_s);
    WriteBytes(folder + u"/manifest.json"_s, R"({"id":"test/uk-en","routes":[{"from":"uk","to":"en"}]})");
    CoreBridge::Json settings = CoreBridge::Json::parse(CoreBridge::HoverSettingsDefault().toStdString());
    settings["isEnabled"] = true;
    settings["improveTranslationWithAI"] = false;
    settings["direction"] = {{"from", "uk"}, {"to", "en"}};
    HoverSettingsStore().Save(QString::fromStdString(settings.dump()));
    InterfaceLanguageStore().Save(u"en"_s);

    const desk::App notepad = driver.Notepad();
    driver.SetWindowRect(notepad.window, {0, 0, 1000, 600});
    desk::FieldSpec spec;
    spec.text = u"Доброго ранку.";
    spec.rect = {100, 100, 900, 120};
    driver.Select(driver.AddField(notepad.window, spec), 0, 14);

    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
  }
  void TearDown() override {
    features.Services->DisposeTranslatorAndKeyboard();
    QThreadPool::globalInstance()->waitForDone();
    shell.reset();
    features = {};
    for (const char* name : {"hover-settings.json", "interface-language.txt", "settings-section.txt"}) {
      QFile::remove(AppFolders::InRoot(QString::fromLatin1(name)));
    }
    QDir(models).removeRecursively();
    DeskTest::TearDown();
  }

  // What the hover key asks for, over the sentence, until the panel shows a translation.
  HoverPanelWindow* Hover() {
    driver.SetCursor({130, 110});
    features.Services->TranslateUnderCursor();
    EventsUntil([&] {
      HoverPanelWindow* panel = features.Looks.HoverPanel();
      return panel != nullptr && panel->IsVisible() && !panel->Element(u"Translation"_s)->property("text").toString().isEmpty();
    });
    return features.Looks.HoverPanel();
  }
  SettingsWindow& Settings() const { return *dynamic_cast<SettingsWindow*>(shell->SettingsWindow()); }

  QString models;
  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
};

// The panel draws its texts once: a new language chosen in the settings window closes it, and the
// next hover shows it in that language.
TEST_F(ProgramHoverPanelFollowsTest, TheNextHoverShowsThePanelInTheLanguageChosenInTheSettingsWindow) {
  HoverPanelWindow* panel = Hover();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->Element(u"ImproveAi"_s)->property("text").toString(), Strings::For(u"en"_s).get_Item(u"hover.aiImprove"_s));

  shell->OpenSettingsSection(u"general"_s);
  ASSERT_TRUE(ChooseInterfaceLanguage(Settings(), u"uk"_s));
  EXPECT_EQ(features.Looks.HoverPanel(), nullptr) << "closed with the old texts";

  panel = Hover();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Element(u"ImproveAi"_s)->property("text").toString(), Strings::For(u"uk"_s).get_Item(u"hover.aiImprove"_s));
}

// The improvement turned on and off again in the settings window's hover card: the made panel's
// switch shows each stored value.
TEST_F(ProgramHoverPanelFollowsTest, TheImprovementSwitchShowsWhatTheSettingsWindowStored) {
  HoverPanelWindow* panel = Hover();
  ASSERT_NE(panel, nullptr);
  QQuickItem* improve = panel->Element(u"ImproveAi"_s);
  ASSERT_FALSE(improve->property("checked").toBool());

  shell->OpenSettingsSection(u"translation"_s);
  const QString name = Settings().Texts().get_Item(u"hover.aiImprove"_s);
  const auto flip = [&](bool on) {
    for (const QVariant& block : AllSettingsBlocks(Settings().Blocks())) {
      const QVariantMap map = block.toMap();
      if (map.value(u"kind"_s) == u"switch"_s && map.value(u"name"_s) == name) Settings().act(map.value(u"action"_s).toString(), on);
    }
  };
  for (const bool on : {true, false}) {
    flip(on);
    EXPECT_TRUE(EventsUntil([&] { return improve->property("checked").toBool() == on; })) << on;
    const CoreBridge::Json stored = CoreBridge::Json::parse(HoverSettingsStore().Load().toStdString());
    EXPECT_EQ(stored.value("improveTranslationWithAI", !on), on) << "the switch following it writes nothing back";
  }
}

}  // namespace program_hover_panel_follows_test
