// Start at login from the settings' general section, with the program wired as it starts.
#include <gtest/gtest.h>

#include <QtCore/QThreadPool>

#include "Entry/Program.h"
#include "Settings/SettingsWindow.h"
#include "Shell/AppShell.h"
#include "Speech/TranscriptTimeline.h"
#include "Windows/LaunchAtLogin.h"
#include "Windows/desk_fixture.h"
#include "tests/Settings/settings_blocks.h"

namespace {

using namespace Qt::StringLiterals;

class SettingsLaunchAtLoginTest : public DeskTest {
 protected:
  void TearDown() override {
    shell.reset();
    features = {};
    QThreadPool::globalInstance()->waitForDone();
    TranscriptTimeline::SetSink(nullptr);
    DeskTest::TearDown();
  }

  // The general section's switch and the hints drawn with it.
  QVariantMap Switch() const {
    for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
      const QVariantMap map = block.toMap();
      if (map.value(u"kind"_s) == u"switch"_s && map.value(u"name"_s) == settings->Texts().get_Item(u"settings.general.launchAtLogin"_s)) {
        return map;
      }
    }
    return {};
  }
  bool NoteShown() const {
    const QString failed = settings->Texts().get_Item(u"windows.launchAtLogin.changeFailed"_s);
    for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
      if (block.toMap().value(u"text"_s) == failed) return true;
    }
    return false;
  }

  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
  SettingsWindow* settings = nullptr;
};

TEST_F(SettingsLaunchAtLoginTest, SwitchingOnAndOffReachesTheSystemWithoutANote) {
  features = Program::Features({}, shell);
  shell = std::make_unique<AppShell>(features);
  shell->OpenSettingsSection(u"general"_s);
  settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
  ASSERT_NE(settings, nullptr);
  ASSERT_FALSE(LaunchAtLogin::IsOn());

  for (const bool on : {true, false}) {
    const QVariantMap toggle = Switch();
    ASSERT_FALSE(toggle.isEmpty());
    settings->act(toggle.value(u"action"_s).toString(), on);
    EXPECT_EQ(LaunchAtLogin::IsOn(), on);
    EXPECT_EQ(Switch().value(u"on"_s).toBool(), on) << "the switch shows the state in force";
    EXPECT_FALSE(NoteShown()) << "switched " << (on ? "on" : "off");
  }
}

}  // namespace
