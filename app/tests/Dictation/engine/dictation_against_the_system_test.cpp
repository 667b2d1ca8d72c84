// What the system does while a dictation runs, one row each: the program started as its start
// starts it, the plain dictation's key (Ctrl+Alt+D) held or tapped on the desk while the
// microphone hears a phrase. Each row checks that the run ends on its own or goes on as the
// system lets it, that what it heard is typed into the field the press began in and kept in the
// history, and that the key starts the next dictation afterwards.
#include <gtest/gtest.h>

#include <functional>

#include "program_dictation_keys_rig.h"

namespace dictation_against_the_system_test {

using namespace Qt::StringLiterals;

class DictationAgainstTheSystem;
using SystemStep = std::function<void(DictationAgainstTheSystem&)>;

struct SystemRow {
  const char* name;
  bool tapped;  // a secretary run, tapped on and off; else a hold
  SystemStep during;  // what the system does once the run has heard its first words
  bool ends = false;  // whether that ends the run before the user lets go or taps again
  // The held key let go where no hook hears it (the secure desktop), once the run has ended or
  // the microphone has given the phrase.
  bool releaseUnheard = false;
  SystemStep after = {};  // what the system does once the run is over
  const char16_t* status = nullptr;  // the HUD's status the run ends with, as a text key
  bool typed = true;  // whether the words reach the field; else they are kept for paste last
};

void PrintTo(const SystemRow& row, std::ostream* out) { *out << row.name; }

class DictationAgainstTheSystem : public ProgramDictationKeysRig, public testing::WithParamInterface<SystemRow> {
 public:
  void AddDefaultMicrophone() {
    other = driver.AddMicrophone(u"Built-in Mic");
    driver.SetDefault(other);
  }
  void RestoreDefaultMicrophone() {
    driver.SetDefault(microphone);
    driver.RemoveEndpoint(other);
  }
  void ChangeOutput() { driver.SetDefault(driver.AddSpeakers(u"Headphones")); }
  void BringAnotherWindowForward() {
    otherApp = driver.Notepad();
    otherField = driver.AddField(otherApp.window, {});
    driver.Focus(otherApp.window);
  }
  void ExpectNothingInTheOtherWindow() {
    EXPECT_EQ(driver.FieldText(otherField), u"");
    driver.Focus(app.window);  // the user goes back to the field of the first run
  }

 protected:
  std::u16string other;     // a microphone the row adds
  desk::App otherApp;
  desk::u32 otherField = 0;
};

TEST_P(DictationAgainstTheSystem, TheRunEndsOrGoesOnLosingNothingAndTheKeyStartsTheNext) {
  const SystemRow& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartRun(row.tapped));

  row.during(*this);
  if (row.ends) {
    EXPECT_TRUE(EventsUntil([&] { return Session().CurrentState() != State::Recording; })) << Log().toStdString();
  } else {
    ASSERT_TRUE(EventsUntil([&] { return Session().ReceivedSamples() >= spoken; })) << Log().toStdString();
    EXPECT_EQ(Session().CurrentState(), State::Recording) << "the run goes on across it";
  }
  if (!row.tapped) {
    ReleaseKey(row.releaseUnheard);
  } else if (!row.ends) {
    driver.Chord({VK_LCONTROL, VK_LMENU, 'D'});  // the second press stops it
  }
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle && Remembered() == 1; })) << Log().toStdString();
  if (row.status) {
    const QString told = AppShell::InterfaceStrings().get_Item(QString::fromUtf16(row.status));
    EXPECT_TRUE(EventsUntil([&] { return HudStatus() == told; })) << HudStatus().toStdString() << Log().toStdString();
  } else {
    EXPECT_EQ(dictation->Failure(), QString()) << Log().toStdString();
  }
  const QString typed = FieldText();
  EXPECT_FALSE(Session().LastInserted().trimmed().isEmpty()) << "kept for paste last";
  if (row.typed) {
    EXPECT_TRUE(typed.contains(Session().LastInserted().trimmed())) << typed.toStdString() << Log().toStdString();
  } else {
    EXPECT_EQ(typed, QString());
  }
  if (row.after) row.after(*this);
  Linger(300);  // the user takes a moment before the next dictation

  // The next dictation on the same key types after the first.
  ASSERT_NO_FATAL_FAILURE(DictateOnce());
  EXPECT_TRUE(EventsUntil([&] { return Remembered() == 2 && FieldText().size() > typed.size(); })) << Log().toStdString();
  EXPECT_TRUE(FieldText().startsWith(typed)) << FieldText().toStdString();
}

const SystemRow kRows[] = {
    {"TheSessionLockedDuringAHold", false, [](auto& rig) { rig.Desk().LockSession(); }, true, true,
     [](auto& rig) { rig.Desk().UnlockSession(); }},
    {"SleepDuringAHold", false, [](auto& rig) { rig.Desk().Suspend(); }, true, true,
     [](auto& rig) { rig.Desk().Resume(); }},
    {"TheSessionLockedAndUnlockedDuringATappedRun", true,
     [](auto& rig) {
       rig.Desk().LockSession();
       rig.Desk().UnlockSession();
     }},
    {"SleepAndWakeDuringATappedRun", true,
     [](auto& rig) {
       rig.Desk().Suspend();
       rig.Desk().Resume();
     }},
    {"TheMicrophoneRemovedDuringAHold", false, [](auto& rig) { rig.RemoveMicrophone(); }, true, false,
     [](auto& rig) { rig.PlugMicrophoneBack(); }, u"subtitle.microphoneDisconnected"},
    {"AMicrophoneAddedAndMadeTheDefaultDuringAHold", false, [](auto& rig) { rig.AddDefaultMicrophone(); }, false, false,
     [](auto& rig) { rig.RestoreDefaultMicrophone(); }},
    {"TheOutputDeviceChangedDuringAHold", false, [](auto& rig) { rig.ChangeOutput(); }},
    {"AnotherWindowInFrontAtTheRelease", false, [](auto& rig) { rig.BringAnotherWindowForward(); }, false, false,
     [](auto& rig) { rig.ExpectNothingInTheOtherWindow(); }},
    {"TheKeysReleaseNeverHeard", false, [](auto&) {}, false, true},
    {"TheClipboardHeldByAnotherProgramAtTheRelease", false, [](auto& rig) { rig.Desk().HoldClipboard(600000); }, false,
     false, [](auto& rig) { rig.Desk().HoldClipboard(0); }, u"hud.insertClipboardBusy", false},
};

INSTANTIATE_TEST_SUITE_P(Rows, DictationAgainstTheSystem, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<SystemRow>& info) { return std::string(info.param.name); });

}  // namespace dictation_against_the_system_test
