// The user's stop on the program as it starts, on the desk: the HUD's stop button never begins a
// dictation, and a stop while the recognition model is still being prepared ends the run there,
// so nothing said after it is ever typed.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "Hud/DictationHudView.h"
#include "Hud/DictationHudWindow.h"
#include "Onboarding/OnboardingStore.h"
#include "Shell/AppShell.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Speech/TranscriptTimeline.h"
#include "Speech/engine/speech_fixtures.h"
#include "Windows/WasapiSourceListing.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/field_fixture.h"
#include "await_task.h"

namespace program_dictation_stop_test {

using namespace Qt::StringLiterals;
using State = DictationSession::State;
using PressMode = DictationSession::PressMode;

class ProgramStopTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    field = Field(u"");
    microphone = driver.AddMicrophone(u"USB Mic");
    driver.SetDefault(microphone);
    QFile::remove(AppFolders::InRoot(u"transcripts.json"_s));
    ReportConsentStore().Save(true);  // the log is written only with the consent
    AppLog::StartFresh();
    OnboardingStore().Save(OnboardingStore::kFinished);
    WasapiSourceListing::SetLog(nullptr);  // the program's start sets it, not an earlier test
  }
  void TearDown() override {
    if (features.Services) features.Services->DisposeTranslatorAndKeyboard();
    QThreadPool::globalInstance()->waitForDone();
    shell.reset();
    features = {};
    dictation.reset();
    OnboardingStore().Reset();
    TranscriptTimeline::SetSink(nullptr);
    FieldTest::TearDown();
  }

  void Start() {
    features = Program::Features({}, shell);
    dictation = std::static_pointer_cast<ProgramDictation>(features.Dictation);
    shell = std::make_unique<AppShell>(features);
    shell->Start();
  }
  DictationSession& Session() { return dictation->Session(); }
  QString Log() const { return AppLog::Snapshot().join(u'\n'); }
  QString FieldText() { return QString::fromStdU16String(driver.FieldText(field)); }
  bool HudShown() const {
    DictationHudWindow* hud = features.Looks.Hud();
    return hud && hud->Window().isVisible();
  }
  QString HudStatus() const {
    DictationHudWindow* hud = features.Looks.Hud();
    return hud ? hud->View().Element(u"Status"_s)->property("text").toString() : QString();
  }
  void ClickHudStop() {
    DictationHudWindow* hud = features.Looks.Hud();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(hud->View().Element(u"Stop"_s), "clicked"));
  }
  // The dictation key goes down while the microphone hears the phrase; a tap lets it go at once.
  void PressKey(bool tap) {
    driver.Speak(microphone, ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO)));
    for (const UINT key : {VK_LCONTROL, VK_LMENU, UINT('D')}) driver.Press(key);
    if (tap) ReleaseKey();
  }
  void ReleaseKey() {
    for (const UINT key : {UINT('D'), VK_LMENU, VK_LCONTROL}) driver.Release(key);
  }
  static QString Text(const char* key) { return AppShell::InterfaceStrings().get_Item(QString::fromLatin1(key)); }

  std::u16string microphone;
  desk::u32 field = 0;
  ToyModelFolder model;
  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
  std::shared_ptr<ProgramDictation> dictation;
};

// With no run recording the stop button closes the capsule and begins nothing: neither on the
// message a hold leaves when its window went away, nor on the recognition of a run it just stopped.
TEST_F(ProgramStopTest, TheHudsStopButtonClosesTheCapsuleWithoutBeginningADictation) {
  model.Install();
  Start();
  ASSERT_TRUE(EventsUntil([&] { return Log().contains(u"модель прогрета заранее"_s); })) << Log().toStdString();
  struct Road {
    const char* name;
    bool tap;
  };
  for (const Road road : {Road{"the message of a hold whose window went away", false},
                          Road{"the recognition of a tap's run the button stopped", true}}) {
    SCOPED_TRACE(road.name);
    PressKey(road.tap);
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Recording; })) << Log().toStdString();
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentPressMode() != PressMode::Undecided; }));
    ASSERT_TRUE(EventsUntil([&] { return !Session().Confirmed().trimmed().isEmpty() || !Session().SecretaryText().trimmed().isEmpty(); }))
        << Log().toStdString();
    if (road.tap) {
      ClickHudStop();
      ASSERT_EQ(Session().CurrentState(), State::Finishing);
    } else {
      driver.CloseApp(app);
      ReleaseKey();
      ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle && HudShown(); })) << Log().toStdString();
      ASSERT_TRUE(HudStatus().startsWith(Text("hud.insertNoField").section(u'%', 0, 0))) << HudStatus().toStdString();
    }
    QList<State> after;
    const QMetaObject::Connection watch =
        QObject::connect(&Session(), &DictationSession::Changed, [&after](State state) { after.append(state); });
    ClickHudStop();
    EXPECT_FALSE(HudShown());
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle; })) << Log().toStdString();
    QObject::disconnect(watch);
    EXPECT_FALSE(after.contains(State::WarmingUp)) << Log().toStdString();
    field = Field(u"");
  }
}

// A stop while the model is still being prepared ends the run as a cancel does: the preparation
// window closes, the capsule leaves "Preparing…", the microphone's early capture is dropped
// unheard, and nothing goes into the field or the history.
TEST_F(ProgramStopTest, AStopDuringTheModelsPreparationEndsTheRunAndTypesNothing) {
  QDir(AppFolders::get_RecognitionModels()).removeRecursively();  // a new user's
  Start();
  const auto preparationShown = [] {
    for (QWindow* window : QGuiApplication::allWindows()) {
      if (window->isVisible() && window->title() == Text("recognitionPreparation.windowTitle")) return true;
    }
    return false;
  };
  struct Road {
    const char* name;
    bool tap;
    std::function<void()> stop;
  };
  const Road roads[] = {
      {"the HUD's stop button on a tap", true, [this] { ClickHudStop(); }},
      {"a second press of the key", true, [this] { driver.Chord({VK_LCONTROL, VK_LMENU, 'D'}); }},
      {"a hold let go", false, [this] { ReleaseKey(); }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    PressKey(road.tap);
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::WarmingUp; })) << Log().toStdString();
    ASSERT_TRUE(EventsUntil([&] {
      return Session().CurrentPressMode() == (road.tap ? PressMode::Secretary : PressMode::HoldToTalk) && preparationShown() &&
             HudStatus() == Text("hud.preparing");
    })) << Log().toStdString();
    road.stop();
    // The key poll sees a hold let go a moment later.
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle; })) << Log().toStdString();
    EXPECT_TRUE(EventsUntil([&] { return !preparationShown() && !HudShown(); }));
    EXPECT_FALSE(features.Secretary->Exists());
  }
  EXPECT_FALSE(Log().contains(u"захват копил кадры"_s)) << Log().toStdString();
  EXPECT_TRUE(FieldText().isEmpty()) << FieldText().toStdString();
  EXPECT_TRUE(TranscriptStore().Load().isEmpty());
}

}  // namespace program_dictation_stop_test
