// Live subtitles of the default microphone started where another run has the session, as the
// program wires them with the toy recogniser: asked for during a held dictation (or right after
// its release) they wait for its words to reach the field and then hear on a run of their own,
// with the dictation's HUD and its draft chips gone; and a start whose microphone cannot be opened
// ends the subtitles, says why, and leaves the next dictation press to the dictation.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Dictation/engine/program_dictation_rig.h"
#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/DictationSettingsStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "Hud/DictationHudWindow.h"
#include "Onboarding/OnboardingStore.h"
#include "Shell/AppShell.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Shell/Subtitles/SubtitleControl.h"
#include "Speech/engine/speech_fixtures.h"
#include "Windows/Win32/NativeMethods.h"
#include "await_task.h"

namespace subtitles_start_desk_test {

using namespace Qt::StringLiterals;
using State = DictationSession::State;

class SubtitlesStartDeskTest : public ProgramDictationRig {
 protected:
  void SetUp() override {
    ProgramDictationRig::SetUp();
    DictationSettingsStore().Save(uR"({"hudDraftPresentation":"chips","liveText":true})"_s);
    StartProgram();
    subtitles = std::static_pointer_cast<SubtitleControl>(features.Subtitles);
  }
  void TearDown() override {
    if (subtitles && subtitles->Exists()) shell->OnAction(u"subtitlesToggle"_s);
    EventsUntil([&] { return subtitles->PendingStops() == 0; });
    subtitles.reset();
    OnboardingStore().Reset();
    QFile::remove(AppFolders::InRoot(u"dictation-settings.json"_s));
    ProgramDictationRig::TearDown();
  }

  bool HudShown() const {
    DictationHudWindow* hud = features.Looks.Hud();
    return hud != nullptr && hud->Window().isVisible();
  }
  // The live draft's chips window on screen.
  static bool ChipsShown() {
    for (QWindow* window : QGuiApplication::allWindows()) {
      auto* quick = qobject_cast<QQuickWindow*>(window);
      if (quick == nullptr || !quick->isVisible()) continue;
      for (QQuickItem* item : quick->contentItem()->childItems()) {
        if (item->objectName() == u"DraftChips"_s) return true;
      }
    }
    return false;
  }
  QStringList Balloons() {
    QStringList shown;
    if (const auto tray = driver.TrayState()) {
      for (const desk::Balloon& balloon : tray->balloons) shown.append(QString::fromStdU16String(balloon.title));
    }
    return shown;
  }
  void PressKey() {
    for (const UINT key : {VK_LCONTROL, VK_LMENU, UINT('D')}) driver.Press(key);
  }
  void ReleaseKey() {
    for (const UINT key : {UINT('D'), VK_LMENU, VK_LCONTROL}) driver.Release(key);
  }

  std::shared_ptr<SubtitleControl> subtitles;
};

// "Turn on subtitles" during a held dictation and right after its release: the dictation's words
// go to the field, its draft chips never stay on screen without their HUD, and the subtitles then
// hear the microphone on a run of their own.
TEST_F(SubtitlesStartDeskTest, SubtitlesAskedForDuringADictationStartOnceItsWordsAreInTheField) {
  const std::vector<float> speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
  std::vector<float> phrase = speech;
  phrase.resize(4 * 16000);
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held ? "during the hold" : "right after the release");
    bool chipsAlone = false;
    const auto watched = [&](auto done) {
      return EventsUntil([&] {
        chipsAlone = chipsAlone || (ChipsShown() && !HudShown());
        return done();
      });
    };
    driver.Speak(microphone, phrase);
    PressKey();
    ASSERT_TRUE(watched([&] { return Session().CurrentPressMode() == DictationSession::PressMode::HoldToTalk; }))
        << Log().toStdString();
    ASSERT_TRUE(watched([&] { return ChipsShown(); })) << Log().toStdString();
    if (held) {
      shell->OnAction(u"subtitlesToggle"_s);
      ASSERT_TRUE(watched([&] { return Session().ReceivedSamples() >= 3 * 16000; }));
      ReleaseKey();
    } else {
      ASSERT_TRUE(watched([&] { return Session().ReceivedSamples() >= 3 * 16000; }));
      ReleaseKey();
      ASSERT_TRUE(watched([&] { return Session().CurrentState() == State::Finishing; }));
      shell->OnAction(u"subtitlesToggle"_s);
    }
    // The field was empty: what it holds now is the dictation's words.
    ASSERT_TRUE(watched([&] { return !FieldText().trimmed().isEmpty(); })) << Log().toStdString();
    EXPECT_FALSE(chipsAlone) << "the draft chips stayed on screen without their HUD";

    ASSERT_TRUE(watched([&] { return subtitles->Exists() && Session().CurrentState() == State::Recording; }))
        << Log().toStdString();
    driver.Speak(microphone, speech);
    ASSERT_TRUE(watched([&] { return subtitles->Window()->LineCount() > 0; })) << Log().toStdString();
    EXPECT_FALSE(HudShown());
    EXPECT_FALSE(ChipsShown());
    EXPECT_FALSE(chipsAlone);
    shell->OnAction(u"subtitlesToggle"_s);
    ASSERT_TRUE(EventsUntil([&] { return !subtitles->Exists() && subtitles->PendingStops() == 0; }));
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle; }));
    field = Field(u"");
  }
}

// Microphone access denied: the subtitles' start fails, the subtitles end and the tray says why,
// and the next press of the dictation key starts a dictation rather than closing dead subtitles.
TEST_F(SubtitlesStartDeskTest, AMicrophoneThatCannotBeOpenedEndsTheSubtitlesSayingWhy) {
  const QString title = AppShell::InterfaceStrings().get_Item(u"subtitle.stopped.notification.title"_s);
  driver.SetMicrophoneConsent(false);
  shell->OnAction(u"subtitlesToggle"_s);
  ASSERT_TRUE(EventsUntil([&] { return !subtitles->Exists(); })) << Log().toStdString();
  // The tray says that the subtitles ended; the session's own cause may be told beside it.
  EXPECT_TRUE(Balloons().contains(title)) << Balloons().join(u'|').toStdString() << Log().toStdString();
  EXPECT_EQ(Session().CurrentState(), State::Idle);
  EXPECT_TRUE(TranscriptStore().Load().isEmpty()) << "nothing was heard, nothing is kept";

  driver.SetMicrophoneConsent(true);
  driver.Speak(microphone, ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO)));
  PressKey();
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentPressMode() == DictationSession::PressMode::HoldToTalk; }))
      << Log().toStdString();
  ASSERT_TRUE(EventsUntil([&] { return Session().ReceivedSamples() >= 2 * 16000; }));
  ReleaseKey();
  ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle && Session().InsertedCount() == 1; }))
      << Log().toStdString();
  EXPECT_FALSE(FieldText().trimmed().isEmpty());
}

}  // namespace subtitles_start_desk_test
