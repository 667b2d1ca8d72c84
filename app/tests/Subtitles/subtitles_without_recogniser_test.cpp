// Live subtitles started by their key on a desk without a recognition model, as the program wires
// them: the model preparation opens, and stopping them and closing the program leave nothing
// running or waiting behind.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "Shell/AppShell.h"
#include "Entry/Program.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Shell/Subtitles/SubtitleControl.h"
#include "Speech/TranscriptTimeline.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"

namespace {

using namespace Qt::StringLiterals;
using State = DictationSession::State;

using SubtitlesWithoutRecogniser = DeskTest;

TEST_F(SubtitlesWithoutRecogniser, StopAndExitLeaveNoPreparationWaiting) {
  driver.AddMicrophone(u"USB Mic");
  QDir(AppFolders::get_RecognitionModels()).removeRecursively();
  QFile::remove(AppFolders::InRoot(u"transcripts.json"_s));
  const std::unique_ptr<AppShell> none;
  ShellFeatures features = Program::Features({}, none);
  const auto subtitles = std::static_pointer_cast<SubtitleControl>(features.Subtitles);
  const auto dictation = std::static_pointer_cast<ProgramDictation>(features.Dictation);
  {
    AppShell shell(features);
    shell.OnAction(u"subtitlesToggle"_s);
    ASSERT_TRUE(subtitles->Exists());
    EXPECT_EQ(dictation->Session().CurrentState(), State::WarmingUp) << "the model is being prepared";
    shell.OnAction(u"subtitlesToggle"_s);
    EXPECT_FALSE(subtitles->Exists());
    ASSERT_TRUE(EventsUntil([&] { return subtitles->PendingStops() == 0; }));
    EXPECT_TRUE(TranscriptStore().Load().isEmpty()) << "nothing was heard";
    shell.OnAction(u"subtitlesToggle"_s);  // and once more, left running into the exit
    ASSERT_TRUE(subtitles->Exists());
  }
  features = {};
  QThreadPool::globalInstance()->waitForDone();
  TranscriptTimeline::SetSink(nullptr);
}

}  // namespace
