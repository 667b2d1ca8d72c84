// Start at login from the settings' general section, with the program wired as it starts.
#include <gtest/gtest.h>

#include <QtCore/QThreadPool>

#include "Entry/Program.h"
#include "Settings/SettingsWindow.h"
#include "Shell/AppShell.h"
#include "Speech/TranscriptTimeline.h"
#include "Windows/LaunchAtLogin.h"
#include "Windows/Win32/Win32Constants.h"
#include "Windows/desk_fixture.h"
#include "tests/Settings/settings_blocks.h"

namespace {

using namespace Qt::StringLiterals;

// Drives the settings window's own blocks and actions against a desk's registry, and compares the
// switch shown with what LaunchAtLogin reports. OpenGeneral must run first, since the other
// helpers read the window pointer it sets. Flip sends the action found in the switch's block, and
// Switch and NoteShown then read the blocks afresh, so a test sees what the page shows after the
// change. TearDown takes the shell down before the features it was built from.
class SettingsLaunchAtLoginTest : public DeskTest {
 protected:
  void TearDown() override {
    shell.reset();
    features = {};
    // Work still queued on the shared pool ends here, before the sink and the desk are taken away.
    QThreadPool::globalInstance()->waitForDone();
    TranscriptTimeline::SetSink(nullptr);
    DeskTest::TearDown();
  }

  // The general section's switch and the hints drawn with it.
  QVariantMap Switch() const {
    for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
      const QVariantMap map = block.toMap();
      // The name is compared in the interface's language, through the window's own texts; no match
      // gives an empty map, which Flip refuses.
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

  void OpenGeneral() {
    // The pointer is still empty here and goes in by reference, as a unique_ptr cannot be copied;
    // the next line fills the same one.
    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
    shell->OpenSettingsSection(u"general"_s);
    settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
    ASSERT_NE(settings, nullptr);
  }
  void Flip(bool on) {
    const QVariantMap toggle = Switch();
    ASSERT_FALSE(toggle.isEmpty());
    settings->act(toggle.value(u"action"_s).toString(), on);
  }

  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
  // Not owned here: it comes from the shell and is not to be used after the shell is reset.
  SettingsWindow* settings = nullptr;
};

TEST_F(SettingsLaunchAtLoginTest, SwitchingOnAndOffReachesTheSystemWithoutANote) {
  ASSERT_NO_FATAL_FAILURE(OpenGeneral());
  // Starting from off makes the first pass, to on, a real change.
  ASSERT_FALSE(LaunchAtLogin::IsOn());

  for (const bool on : {true, false}) {
    ASSERT_NO_FATAL_FAILURE(Flip(on));
    EXPECT_EQ(LaunchAtLogin::IsOn(), on);
    EXPECT_EQ(Switch().value(u"on"_s).toBool(), on) << "the switch shows the state in force";
    EXPECT_FALSE(NoteShown()) << "switched " << (on ? "on" : "off");
  }
}

// The note of a change that did not take effect stays on the page, however often it is drawn,
// until a change takes effect.
TEST_F(SettingsLaunchAtLoginTest, TheNoteOfAFailedChangeStaysUntilAChangeTakesEffect) {
  const std::u16string run = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  const std::u16string approval = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
  // The system's own switch holds start at login off, whatever the program writes.
  driver.SetRegistryText(HKEY_CURRENT_USER, run, u"Pelkovox", u"\"C:\\Pelkovox\\Pelkovox.exe\"");
  driver.SetRegistryValue(HKEY_CURRENT_USER, approval, u"Pelkovox", REG_BINARY, {0x03, 0, 0, 0});
  ASSERT_NO_FATAL_FAILURE(OpenGeneral());

  ASSERT_NO_FATAL_FAILURE(Flip(true));
  EXPECT_FALSE(Switch().value(u"on"_s).toBool()) << "the switch shows the state in force";
  EXPECT_TRUE(NoteShown());
  settings->sectionPressed(u"general"_s);  // drawn again
  EXPECT_TRUE(NoteShown()) << "the page drawn again keeps the note";

  // Only the first byte differs from the value set before, 0x02 for 0x03; the same press now takes
  // effect.
  driver.SetRegistryValue(HKEY_CURRENT_USER, approval, u"Pelkovox", REG_BINARY, {0x02, 0, 0, 0});
  ASSERT_NO_FATAL_FAILURE(Flip(true));
  EXPECT_TRUE(LaunchAtLogin::IsOn());
  EXPECT_FALSE(NoteShown()) << "a change that took effect takes the note away";
}

}  // namespace
