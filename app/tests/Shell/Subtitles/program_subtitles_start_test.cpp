// The program's subtitles started without a recognition model, as for every new user: whether the
// user closes the model's preparation or there is no audio device either, the subtitles end, the
// tray says why, and the next dictation press reaches the dictation instead of closing subtitles
// that never heard anything.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>

#include "Dictation/DictationSession.h"
#include "Foundation/AppFolders.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Shell/Subtitles/SubtitleControl.h"
#include "Shell/program_on_desk.h"
#include "await_task.h"

namespace program_subtitles_start_test {

using namespace Qt::StringLiterals;
using State = DictationSession::State;

class ProgramSubtitlesStartTest : public ProgramOnDesk {
 protected:
  void SetUp() override {
    ProgramOnDesk::SetUp();
    QDir(AppFolders::get_RecognitionModels()).removeRecursively();
    QFile::remove(AppFolders::InRoot(u"transcripts.json"_s));
  }

  QString Log() const { return AppLog::Snapshot().join(u'\n'); }
  QString Tr(const char* key) const { return AppShell::InterfaceStrings().get_Item(QString::fromLatin1(key)); }
  // The model's preparation window this program opened.
  QWindow* Preparation() const {
    for (QWindow* window : QGuiApplication::allWindows()) {
      if (window->isVisible() && !earlier.contains(window) && window->title() == Tr("recognitionPreparation.windowTitle")) {
        return window;
      }
    }
    return nullptr;
  }

  // Windows an earlier program of this process left behind are not this program's.
  QWindowList earlier = QGuiApplication::allWindows();
};

TEST_F(ProgramSubtitlesStartTest, ASubtitlesStartWithoutAModelEndsThemSayingWhyAndLeavesTheNextPressToTheDictation) {
  struct Road {
    const char* name;
    bool microphone;
  };
  // The microphone is added for the second road.
  for (const Road& road : {Road{"no audio device either", false}, Road{"the preparation closed", true}}) {
    SCOPED_TRACE(road.name);
    if (road.microphone) driver.SetDefault(driver.AddMicrophone(u"USB Mic"));
    Start();
    shell->Start();
    const auto subtitles = std::static_pointer_cast<SubtitleControl>(features.Subtitles);
    DictationSession& session = std::static_pointer_cast<ProgramDictation>(features.Dictation)->Session();

    const qsizetype told = TrayBalloons().size();
    shell->OnAction(u"subtitlesToggle"_s);
    ASSERT_TRUE(subtitles->Exists());
    // The user closes the preparation, or it ends by itself.
    ASSERT_TRUE(EventsUntil([&] { return Preparation() != nullptr || !subtitles->Exists(); })) << Log().toStdString();
    if (QWindow* preparation = Preparation()) preparation->close();
    ASSERT_TRUE(EventsUntil([&] { return !subtitles->Exists(); })) << Log().toStdString();
    EXPECT_EQ(session.CurrentState(), State::Idle);
    EXPECT_EQ(TrayBalloons().mid(told), QStringList{Tr("subtitle.stopped.notification.title") + u": "_s +
                                                Tr("subtitle.noRecognitionModel.notification.body")})
        << Log().toStdString();
    EXPECT_TRUE(TranscriptStore().Load().isEmpty()) << "nothing was heard, nothing is kept";

    shell->OnAction(u"plainDictation"_s);
    EXPECT_NE(session.CurrentState(), State::Idle) << "the press starts a dictation";
    EXPECT_FALSE(subtitles->Exists());
    ASSERT_TRUE(EventsUntil([&] { return Preparation() != nullptr || session.CurrentState() == State::Idle; }));
    if (QWindow* preparation = Preparation()) preparation->close();
    ASSERT_TRUE(EventsUntil([&] { return session.CurrentState() == State::Idle; })) << Log().toStdString();
    Stop();
    earlier = QGuiApplication::allWindows();
  }
}

}  // namespace program_subtitles_start_test
