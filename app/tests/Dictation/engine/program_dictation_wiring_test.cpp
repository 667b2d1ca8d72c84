// What a dictation of the program as it starts hands to the services around it: the term judge is
// warmed while the user still speaks when there are terms to repair, the HUD knows the run's
// microphone, and the usage counts name the recognition model.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/TermPresetStore.h"
#include "Foundation/Stores/UsageConsentStore.h"
#include "Foundation/Stores/UsageWindowStore.h"
#include "Shell/Dictation/DictationFeedback.h"
#include "Shell/AppShell.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Shell/Meetings/MeetingControl.h"
#include "Shell/Meetings/MeetingSummaryFlow.h"
#include "Speech/engine/speech_fixtures.h"
#include "Speech/RecognitionModelInstaller.h"
#include "Translation/LanguageModel.h"
#include "Windows/field_fixture.h"
#include "await_task.h"
#include "tests/Translation/engine/model_fixtures.h"

namespace {

using namespace Qt::StringLiterals;
using State = DictationSession::State;

class ProgramDictationWiringTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    Field(u"");
    microphone = driver.AddMicrophone(u"USB Mic");
    driver.SetDefault(microphone);
    recognition.Install();
    ReportConsentStore().Save(true);
    AppLog::StartFresh();
    QDir(AppFolders::get_IntelligenceModels()).removeRecursively();
    ModelFixtures::LanguageModel(AppFolders::get_IntelligenceModels(), ModelFixtures::SummaryRouteModel());
  }
  void TearDown() override {
    QThreadPool::globalInstance()->waitForDone();
    shell.reset();
    features = {};
    TermPresetStore().Forget(u"general"_s);
    UsageConsentStore().Save(std::nullopt);
    QFile::remove(AppFolders::InRoot(u"usage-window.json"_s));
    QDir(AppFolders::get_IntelligenceModels()).removeRecursively();
    FieldTest::TearDown();
  }

  // Starts the program, holds the dictation key for three seconds of the recording, calls
  // `whileHeld` just before the release and returns once the dictation is in the field.
  void Dictate(const std::function<void()>& whileHeld) {
    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
    DictationSession& session = std::static_pointer_cast<ProgramDictation>(features.Dictation)->Session();
    driver.Speak(microphone, ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO)));
    session.Press(true, u"hotkey"_s, 1'000'000);
    EXPECT_TRUE(EventsUntil([&] { return session.CurrentState() == State::Recording; }));
    QElapsedTimer held;
    held.start();
    while (held.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(session.CurrentState(), State::Recording);
    whileHeld();
    session.Release(1'003'000);
    // The insertion ends once the inserter has confirmed the text, which it still works on after
    // the session is idle.
    EXPECT_TRUE(EventsUntil([&] { return session.CurrentState() == State::Idle && session.InsertedCount() == 1; }))
        << AppLog::Snapshot().join(u'\n').toStdString();
  }

  // Whether the main model, which judges while the judge's own model is not installed, was warm
  // before the key was released.
  bool WarmWhileRecording() {
    bool warm = false;
    Dictate([&] {
      const std::shared_ptr<LanguageModel> model =
          std::static_pointer_cast<MeetingControl>(features.Meetings)->Summaries()->Model();
      EXPECT_TRUE(model->Chosen());
      warm = model->IsWarm();
    });
    return warm;
  }

  ToyModelFolder recognition;
  std::u16string microphone;
  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
};

TEST_F(ProgramDictationWiringTest, ARecordingWarmsTheJudgeOnlyWithTermsToRepair) {
  EXPECT_FALSE(WarmWhileRecording()) << "no terms: nothing to judge";
  shell.reset();
  features = {};
  TermPresetStore().Save(u"general"_s, nlohmann::json::parse(R"({"id":"general","name":"General","languages":[],
      "terms":[{"text":"Kubernetes","heard":["кубер"]}]})"));
  EXPECT_TRUE(WarmWhileRecording());
}

TEST_F(ProgramDictationWiringTest, TheHudKnowsTheRunsMicrophoneAndTheUsageCountNamesTheModel) {
  UsageConsentStore().Save(true);
  std::optional<MicrophoneInfo> described;
  Dictate([&] { described = std::static_pointer_cast<ProgramDictation>(features.Dictation)->Feedback()->Microphone(); });
  ASSERT_TRUE(described);
  EXPECT_EQ(described->Name.toStdString(), "USB Mic");
  const QString installed =
      RecognitionModelInstaller::Shared().UsageModelSlug(AppFolders::get_RecognitionModels()).value_or(QString());
  ASSERT_FALSE(installed.isEmpty());
  EXPECT_EQ(UsageWindowStore().Load().value("model", std::string()), installed.toStdString());
}

}  // namespace
