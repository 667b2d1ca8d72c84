// What the system does while a dictation runs, one row each: the program started as its start
// starts it, the plain dictation's key (Ctrl+Alt+D) held or tapped on the desk while the
// microphone hears a phrase. Each row checks that the run ends on its own or goes on as the
// system lets it, that what it heard is typed into the field the press began in and kept in the
// history, and that the key starts the next dictation afterwards.
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>

#include <functional>

#include "Foundation/Stores/TranscriptStore.h"
#include "Hud/DictationHudView.h"
#include "Hud/DictationHudWindow.h"
#include "Onboarding/OnboardingStore.h"
#include "Windows/WasapiSourceListing.h"
#include "Windows/Win32/NativeMethods.h"
#include "await_task.h"
#include "program_dictation_rig.h"
#include "test_files.h"

namespace dictation_against_the_system_test {

using namespace Qt::StringLiterals;
using State = DictationSession::State;
using PressMode = DictationSession::PressMode;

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

class DictationAgainstTheSystem : public ProgramDictationRig, public testing::WithParamInterface<SystemRow> {
 public:
  desk::Driver& Desk() { return driver; }
  void RemoveMicrophone() { driver.RemoveEndpoint(microphone); }
  void PlugMicrophoneBack() {
    driver.PlugBackEndpoint(microphone);
    driver.SetDefault(microphone);
  }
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
  void SetUp() override {
    ProgramDictationRig::SetUp();
    OnboardingStore().Save(OnboardingStore::kFinished);
    WasapiSourceListing::SetLog(nullptr);  // the program's start sets it, not an earlier test
    Wire();
    shell->Start();
    ASSERT_TRUE(EventsUntil([&] { return Log().contains(u"модель прогрета заранее"_s); })) << Log().toStdString();
  }
  void TearDown() override {
    ProgramDictationRig::TearDown();
    OnboardingStore().Reset();
  }

  // The recording's first seconds.
  void Speak(int seconds) {
    auto speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
    speech.resize(std::min(speech.size(), static_cast<std::size_t>(seconds * 16000)));
    spoken = Session().ReceivedSamples() + static_cast<std::int64_t>(speech.size());
    driver.Speak(microphone, speech);
  }
  void PressKey() {
    for (const UINT key : {VK_LCONTROL, VK_LMENU, UINT('D')}) driver.Press(key);
  }
  void ReleaseKey(bool unheard = false) {
    for (const UINT key : {UINT('D'), VK_LMENU, VK_LCONTROL}) unheard ? driver.ReleaseUnheard(key) : driver.Release(key);
  }
  QString HudStatus() const {
    DictationHudWindow* hud = features.Looks.Hud();
    return hud ? hud->View().Element(u"Status"_s)->property("text").toString() : QString();
  }
  static qsizetype Remembered() { return TranscriptStore().Load().size(); }
  static void Linger(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  // A held dictation of the whole phrase, let go once the microphone has given all of it.
  void DictateOnce() {
    Speak(2);
    PressKey();
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentPressMode() == PressMode::HoldToTalk; })) << Log().toStdString();
    ASSERT_TRUE(EventsUntil([&] { return Session().ReceivedSamples() >= spoken; })) << Log().toStdString();
    ReleaseKey();
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle; })) << Log().toStdString();
  }

  std::int64_t spoken = 0;  // the samples the microphone will have given once the phrase is heard
  std::u16string other;     // a microphone the row adds
  desk::App otherApp;
  desk::u32 otherField = 0;
};

TEST_P(DictationAgainstTheSystem, TheRunEndsOrGoesOnLosingNothingAndTheKeyStartsTheNext) {
  const SystemRow& row = GetParam();
  Speak(5);  // a phrase and the start of the next
  PressKey();
  if (row.tapped) ReleaseKey();
  const PressMode mode = row.tapped ? PressMode::Secretary : PressMode::HoldToTalk;
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentPressMode() == mode; })) << Log().toStdString();
  // The first words heard: a tapped run has typed them, a held one has confirmed them.
  ASSERT_TRUE(EventsUntil([&] {
    return row.tapped ? !FieldText().trimmed().isEmpty() : !Session().Confirmed().trimmed().isEmpty();
  })) << Log().toStdString();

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
