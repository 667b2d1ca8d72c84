// The meeting key of the program as it starts: without a stored choice it is the default
// Control+Alt+M, registered and shown beside the tray item; a key the user switched off stays off.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/Stores/MeetingSettingsStore.h"
#include "Shell/AppShell.h"
#include "Shell/ShellHotkeys.h"
#include "Windows/field_fixture.h"

namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

// Builds the program's features and shell anew for each settings case, then compares the
// registered combos and the tray menu with what that case expects. The settings file has to be in
// place before the shell is built, and both the fixture and the loop take the shell down before
// its features.
class ProgramMeetingKeyTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    Field(u"");
    QFile::remove(AppFolders::InRoot(u"meetings.json"_s));
  }
  void TearDown() override {
    // Pool tasks finish first, so none is still running while the shell and features go away.
    QThreadPool::globalInstance()->waitForDone();
    shell.reset();
    features = {};
    // No event loop runs here, so objects waiting on deleteLater are deleted by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QFile::remove(AppFolders::InRoot(u"meetings.json"_s));
    FieldTest::TearDown();
  }

  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
};

TEST_F(ProgramMeetingKeyTest, AFreshStartHasTheDefaultKeyAndASwitchedOffKeyStaysOff) {
  const QString ctrlAltM = ShellHotkeys::Describe(KeyCombo{'M', ComboControl | ComboAlt}, false);
  struct Case {
    const char* name;
    // Differs from an empty object, which does write a file, only without a key.
    std::optional<Json> settings;  // none: no meeting settings file at all
    bool registered;
  };
  for (const Case& c : {Case{"no settings file", std::nullopt, true},
                        Case{"settings without a key", Json::object(), true},
                        Case{"switched off", Json{{"hotkey", {{"keyCode", 0}, {"modifiers", 0}}}}, false}}) {
    QFile::remove(AppFolders::InRoot(u"meetings.json"_s));
    if (c.settings) MeetingSettingsStore().Save(*c.settings);

    // The shell is still null here; it is passed by reference and filled on the next line.
    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
    shell->Combos().RegisterAllCombos();
    EXPECT_EQ(shell->Combos().Registered().count(u"meeting"_s) == 1, c.registered) << c.name;
    // Stays empty if the menu has no such item, while an item without a shortcut gives an empty
    // string, so a missing item cannot pass as a switched-off key.
    std::optional<QString> shown;
    for (const TrayItem& item : shell->RefreshMenu()) {
      if (item.ActionId == u"recordMeeting"_s) shown = item.Shortcut.value_or(QString());
    }
    ASSERT_TRUE(shown.has_value()) << c.name;
    EXPECT_EQ(*shown, c.registered ? ctrlAltM : QString()) << c.name;

    shell.reset();
    features = {};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
