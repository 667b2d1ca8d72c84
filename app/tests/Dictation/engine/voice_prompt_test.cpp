// The voice prompt on the desk: the mode switch, the popup the dictated prompt is reviewed in, and
// what goes into the fake Notepad once it is sent (the local model's answer, or the prompt itself
// when there is no model) or dropped.
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>
#include <QtQuick/QQuickWindow>

#include "Dictation/DictationSession.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Shell/Dictation/VoicePrompt.h"
#include "Translation/LanguageModel.h"
#include "Translation/ServiceHealth.h"
#include "Windows/UiaTextReader.h"
#include "Windows/WindowsTextInserter.h"
#include "Windows/field_fixture.h"
#include "await_task.h"
#include "tests/Translation/engine/model_fixtures.h"

namespace {

using namespace Qt::StringLiterals;

// Drives a voice prompt and a dictation session over an empty Notepad field, with no recording.
// Prompt() builds the voice prompt on the session that SetUp made, over a model folder that holds
// the tiny model when asked for. Text enters through the handler, ShowPrompt or ExecutePrompt and
// leaves through the session's external insert; two signal handlers gather the insertions and the
// usage failures for the tests to check.
class VoicePromptTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    field = Field(u"");
    ReportConsentStore().Save(true);  // the log is written only with the consent
    AppLog::StartFresh();
    DictationSession::Collaborators with;
    // The prompt never records: the session opens no capture.
    with.OpenCapture = [] { return std::shared_ptr<SampleCapture>(); };
    with.Inserter = &inserter;
    // The session gets a bare pointer to the inserter, a fixture member declared before it, so the
    // inserter is destroyed after it.
    session = std::make_unique<DictationSession>(std::move(with));
    session->UsageOptionsFunction = [] { return std::optional(Usage().Options); };
    QObject::connect(session.get(), &DictationSession::UsageFailed,
                     [this](const QString& kind, const QString&, const QString&) { usageFailures.append(kind); });
    QObject::connect(session.get(), &DictationSession::ExternalInsertCompleted, [this] { ++insertions; });
  }
  void TearDown() override {
    // Work still in the pool may use the prompt or the session, so it ends before either goes. The
    // prompt is dropped first because its wiring holds the session as a bare pointer.
    QThreadPool::globalInstance()->waitForDone();
    prompt.reset();
    session.reset();
    FieldTest::TearDown();
  }

  static PromptUsage Usage() {
    PromptUsage usage{nullptr, UsageOptions{u"promptDictation"_s, u"none"_s, QString(), {u"en"_s}}, u"recognised"_s};
    usage.Finishing.start();
    return usage;
  }
  VoicePrompt& Prompt(bool withModel) {
    // The tiny model is written before the LanguageModel below is built over the same folder.
    // Without it the temporary folder offers no model to choose.
    if (withModel) ModelFixtures::LanguageModel(models.path(), u"tiny"_s);
    LanguageModel::Seams seams;
    // The keep record lives in the temporary folder too, so a test neither reads nor changes the
    // one the program uses.
    seams.Keep = LocalModelKeepStore(models.filePath(u"keep.json"_s));
    seams.Health = &health;
    VoicePrompt::Wiring with;
    with.Session = session.get();
    with.Model = std::make_shared<LanguageModel>(IntelligenceModelStore(models.path()), LanguageModel::PathOverride(),
                                                 LanguageModel::PathOverride(), seams);
    // A second call in one test replaces the voice prompt, so a reference from an earlier call
    // must not be used after it.
    prompt = std::make_shared<VoicePrompt>(Strings::For(u"en"_s), std::move(with));
    return *prompt;
  }
  QString FieldText() { return QString::fromStdU16String(driver.FieldText(field)); }
  static QString Log() { return AppLog::Snapshot().join(u'\n'); }

  // The order of these members matters: the inserter keeps a pointer to the reader and the session
  // one to the inserter, and members are destroyed in reverse.
  UiaTextReader reader;
  WindowsTextInserter inserter{&reader};
  std::unique_ptr<DictationSession> session;
  std::shared_ptr<VoicePrompt> prompt;
  QTemporaryDir models;
  ServiceHealth health{[] { return 1.0e9; }};
  desk::u32 field = 0;
  QStringList usageFailures;
  int insertions = 0;
};

TEST_F(VoicePromptTest, TheModeSwitchSetsTranslationAndLeavesTheHeldBackPromptModeAlone) {
  VoicePrompt& voice = Prompt(false);
  voice.SwitchMode(u"translatedDictation"_s);
  EXPECT_TRUE(session->Translating);
  EXPECT_FALSE(session->Review);
  // The voice prompt mode is not offered: choosing it changes nothing.
  voice.SwitchMode(u"promptDictation"_s);
  EXPECT_TRUE(session->Translating);
  // The handler is put in by hand so that the switch to plain dictation has something to clear;
  // Review was still empty up to here.
  session->Review = voice.Handler();
  voice.SwitchMode(u"plainDictation"_s);
  EXPECT_FALSE(session->Translating);
  EXPECT_FALSE(session->Review);
}

TEST_F(VoicePromptTest, WithoutALocalModelTheSentPromptGoesInItselfAndIsNotCountedAsDropped) {
  VoicePrompt& voice = Prompt(false);
  session->Review = voice.Handler();
  // The session hands its text over from its polish worker; the popup comes up on the UI thread.
  voice.Handler()(u"write a haiku"_s, Usage());
  // Popup() is still null until the UI thread has had its turn, so the test turns the event loop
  // instead of reading it straight after the handler.
  ASSERT_TRUE(EventsUntil([&] { return voice.Popup() != nullptr; }));
  EXPECT_FALSE(session->Review) << "the next dictation inserts normally";
  EXPECT_TRUE(voice.Popup()->Window().isVisible());
  EXPECT_EQ(voice.Popup()->Typed(), u"write a haiku"_s);

  // Sending closes the popup, and Popup() answers null afterwards, so it is asked for anew each
  // time instead of being kept in a variable.
  voice.Popup()->Send();
  ASSERT_TRUE(EventsUntil([&] { return insertions == 1; }));
  EXPECT_EQ(FieldText(), u"write a haiku"_s);
  EXPECT_TRUE(Log().contains(u"промпт: без ответа — локальная модель не выбрана"_s)) << Log().toStdString();
  EXPECT_EQ(voice.Popup(), nullptr);
  EXPECT_TRUE(usageFailures.isEmpty());
  EXPECT_FALSE(Log().contains(u"write a haiku"_s)) << "the prompt's words stay out of the log";
}

TEST_F(VoicePromptTest, ADroppedPromptIsCountedOnlyWithItsUsageRecordAndInsertsNothing) {
  for (const bool withUsage : {true, false}) {
    SCOPED_TRACE(withUsage);
    usageFailures.clear();
    VoicePrompt& voice = Prompt(false);
    // ShowPrompt runs on the UI thread here, so the popup is there on return, with no waiting as
    // after the handler.
    voice.ShowPrompt(u"never mind"_s, withUsage ? std::optional(Usage()) : std::nullopt);
    ASSERT_NE(voice.Popup(), nullptr);
    voice.Popup()->Cancel();
    EXPECT_EQ(voice.Popup(), nullptr);
    // With a usage record the cancel reports one "cancelled"; with none there is nothing to count
    // and the list stays empty.
    EXPECT_EQ(usageFailures, withUsage ? QStringList{u"cancelled"_s} : QStringList());
    EXPECT_TRUE(Log().contains(u"промпт: отменён"_s));
  }
  // Gives queued work a turn first, so that an insertion still on its way would show in the field.
  QCoreApplication::processEvents();
  EXPECT_EQ(FieldText(), QString());
}

TEST_F(VoicePromptTest, TheTinyModelAnswersTheSentPrompt) {
  VoicePrompt& voice = Prompt(true);
  // ExecutePrompt goes past the popup. The insertion is waited for separately, and the answer's
  // wording is left open: it just has to differ from the prompt.
  Await(voice.ExecutePrompt(u"Say hello"_s, std::nullopt));
  ASSERT_TRUE(EventsUntil([&] { return insertions == 1; }));
  EXPECT_TRUE(Log().contains(u"промпт: ответ "_s)) << Log().toStdString();
  EXPECT_NE(FieldText(), u"Say hello"_s) << "the answer goes in, not the prompt";
}

}  // namespace
