// The program's own dictation, wired as it starts: a secretary dictation tapped from the menu on the
// desk, recognised with the toy models over the real speech bridge, typed into a fake Notepad.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>

#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/RecognitionThreadsStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "Shell/AppShell.h"
#include "Shell/Program.h"
#include "Shell/ProgramDictation.h"
#include "Speech/TranscriptTimeline.h"
#include "Speech/engine/speech_fixtures.h"
#include "Windows/field_fixture.h"
#include "await_task.h"

namespace {

using namespace Qt::StringLiterals;
using State = DictationSession::State;

class ProgramDictationTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    field = Field(u"");
    microphone = driver.AddMicrophone(u"USB Mic");
    driver.SetDefault(microphone);
    // The toy model is the installed one.
    const QDir models(AppFolders::get_RecognitionModels());
    models.mkpath(u"."_s);
    for (const char* name : {"encoder.int8.onnx", "decoder.int8.onnx", "joiner.int8.onnx", "tokens.txt"}) {
      QFile::remove(models.filePath(QString::fromLatin1(name)));
      QFile::copy(model.File(name), models.filePath(QString::fromLatin1(name)));
    }
    QFile::remove(AppFolders::InRoot(u"transcripts.json"_s));
    ReportConsentStore().Save(true);  // the log is written only with the consent
    AppLog::StartFresh();
  }
  void TearDown() override {
    QThreadPool::globalInstance()->waitForDone();
    TranscriptTimeline::SetSink(nullptr);
    FieldTest::TearDown();
  }

  QString Log() const { return AppLog::Snapshot().join(u'\n'); }

  ToyModelFolder model;
  desk::u32 field = 0;
  std::u16string microphone;
};

TEST_F(ProgramDictationTest, ATappedDictationIsRememberedAndItsRecogniserTakesTheStoredThreadCount) {
  RecognitionThreadsStore().Save(1);
  std::unique_ptr<AppShell> shell;
  const ShellFeatures features = Program::Features({}, shell);
  auto dictation = std::static_pointer_cast<ProgramDictation>(features.Dictation);
  // Not started: nothing of the program runs but the dictation; the finish sends the pieces.
  shell = std::make_unique<AppShell>(features);

  driver.Speak(microphone, ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO)));
  shell->OnAction(u"secretary"_s);
  ASSERT_TRUE(EventsUntil([&] { return !dictation->Session().SecretaryText().trimmed().isEmpty(); }));
  shell->OnAction(u"secretary"_s);  // the second tap stops it
  ASSERT_TRUE(EventsUntil([&] { return dictation->State() == State::Idle; })) << Log().toStdString();
  EXPECT_TRUE(dictation->Failure().isEmpty()) << dictation->Failure().toStdString();
  EXPECT_TRUE(Log().contains(u"модель открывается, потоков 1"_s)) << Log().toStdString();

  const QString remembered = dictation->Session().LastInserted();
  ASSERT_FALSE(remembered.trimmed().isEmpty());
  EXPECT_FALSE(QString::fromStdU16String(driver.FieldText(field)).trimmed().isEmpty()) << "typed into the field";
  const QString history = TranscriptStore().Load().join(u'\n');
  EXPECT_TRUE(history.contains(u"history.source.secretary"_s)) << history.toStdString();
  EXPECT_TRUE(history.contains(remembered)) << history.toStdString();

  // A changed count reaches the recogniser the program opens next.
  RecognitionThreadsStore().Save(2);
  dictation->ForgetRecognizer();
  driver.Speak(microphone, ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO)));
  shell->OnAction(u"secretary"_s);
  ASSERT_TRUE(EventsUntil([&] { return Log().contains(u"модель открывается, потоков 2"_s); })) << Log().toStdString();
  shell->OnAction(u"secretary"_s);
  ASSERT_TRUE(EventsUntil([&] { return dictation->State() == State::Idle; }));
  shell.reset();
}

}  // namespace
