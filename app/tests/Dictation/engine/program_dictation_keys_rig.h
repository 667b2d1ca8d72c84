// The program started as its start starts it, its model warm, with a dictation's key (the plain
// one's, Ctrl+Alt+D, unless a test takes the translated one's) pressed on the desk while the
// microphone hears the recording's first seconds.
#pragma once

#include <QtCore/QElapsedTimer>

#include "Foundation/Stores/TranscriptStore.h"
#include "Hud/DictationHudView.h"
#include "Hud/DictationHudWindow.h"
#include "Onboarding/OnboardingStore.h"
#include "Windows/Win32/NativeMethods.h"
#include "await_task.h"
#include "program_dictation_rig.h"
#include "test_files.h"

class ProgramDictationKeysRig : public ProgramDictationRig {
 protected:
  using State = DictationSession::State;
  using PressMode = DictationSession::PressMode;

  void SetUp() override {
    ProgramDictationRig::SetUp();
    StartProgram();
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
    for (const UINT key : {VK_LCONTROL, VK_LMENU, dictationKey}) driver.Press(key);
  }
  void ReleaseKey(bool unheard = false) {
    for (const UINT key : {dictationKey, VK_LMENU, VK_LCONTROL}) unheard ? driver.ReleaseUnheard(key) : driver.Release(key);
  }
  // Speaks a phrase and the start of the next, presses the key (and lets go at once for a tapped
  // run) and waits until the run has heard its first words: a tapped run has typed them, a held
  // one has confirmed them.
  void StartRun(bool tapped) {
    Speak(5);
    PressKey();
    if (tapped) ReleaseKey();
    const PressMode mode = tapped ? PressMode::Secretary : PressMode::HoldToTalk;
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentPressMode() == mode; })) << Log().toStdString();
    ASSERT_TRUE(EventsUntil([&] {
      return tapped ? !FieldText().trimmed().isEmpty() : !Session().Confirmed().trimmed().isEmpty();
    })) << Log().toStdString();
  }
  QString HudStatus() const {
    DictationHudWindow* hud = features.Looks.Hud();
    return hud ? hud->View().Element(QStringLiteral("Status"))->property("text").toString() : QString();
  }
  static qsizetype Remembered() { return TranscriptStore().Load().size(); }
  static void Linger(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  // A held dictation of two seconds of the phrase, let go once the microphone has given them.
  void DictateOnce() {
    Speak(2);
    PressKey();
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentPressMode() == PressMode::HoldToTalk; })) << Log().toStdString();
    ASSERT_TRUE(EventsUntil([&] { return Session().ReceivedSamples() >= spoken; })) << Log().toStdString();
    ReleaseKey();
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle; })) << Log().toStdString();
  }

  UINT dictationKey = 'D';  // with Control and Alt: the plain dictation's; 'T' is the translated one's
  std::int64_t spoken = 0;  // the samples the microphone will have given once the phrase is heard
};
