// The program's own dictation, wired as it starts, on the roads that change what was heard before
// it goes in: the chosen terms without a judge model, and the smart keyboard standing aside while a
// dictation runs.
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QThreadPool>

#include <nlohmann/json.hpp>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/SubtitleAppearanceStore.h"
#include "Foundation/Stores/TermPresetStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "Shell/AppShell.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Speech/TranscriptTimeline.h"
#include "Speech/engine/speech_fixtures.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/field_fixture.h"

namespace program_dictation_polish_test {

using namespace Qt::StringLiterals;
using State = DictationSession::State;

class ProgramPolishRoadTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    field = Field(u"");
    microphone = driver.AddMicrophone(u"USB Mic");
    driver.SetDefault(microphone);
    model.Install();
    QFile::remove(AppFolders::InRoot(u"transcripts.json"_s));
    ReportConsentStore().Save(true);  // the log is written only with the consent
    AppLog::StartFresh();
    features = Program::Features({}, shell);
    dictation = std::static_pointer_cast<ProgramDictation>(features.Dictation);
    shell = std::make_unique<AppShell>(features);
  }
  void TearDown() override {
    if (features.Services) features.Services->DisposeTranslatorAndKeyboard();
    QThreadPool::globalInstance()->waitForDone();
    shell.reset();
    features = {};
    dictation.reset();
    TranscriptTimeline::SetSink(nullptr);
    FieldTest::TearDown();
  }

  QString Log() const { return AppLog::Snapshot().join(u'\n'); }
  QString FieldText() { return QString::fromStdU16String(driver.FieldText(field)); }
  DictationSession& Session() { return dictation->Session(); }

  // Holds the dictation key while the microphone hears two seconds of the phrase; `during` runs
  // while it records. Answers once the text has gone in.
  void Hold(std::int64_t at, const std::function<void()>& during = [] {}) {
    auto speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
    speech.resize(std::min(speech.size(), static_cast<std::size_t>(2 * 16000)));
    driver.Speak(microphone, speech);
    Session().Press(false, u"hotkey"_s, at);
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Recording; }));
    during();
    QElapsedTimer heard;
    heard.start();
    EventsUntil([&] { return heard.elapsed() >= 2000; });
    const std::int32_t inserted = Session().InsertedCount();
    Session().Release(at + 2000);
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle && Session().InsertedCount() == inserted + 1; }))
        << Log().toStdString();
  }

  // "привет " typed on the English layout.
  void TypeInTheWrongLayout() {
    for (const UINT key : {UINT('G'), UINT('H'), UINT('B'), UINT('D'), UINT('T'), UINT('N'), UINT(VK_SPACE)}) driver.Tap(key);
  }

  ToyModelFolder model;
  desk::u32 field = 0;
  std::u16string microphone;
  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
  std::shared_ptr<ProgramDictation> dictation;
};

// The longest word of a text, in lower case, without the punctuation around it.
QString LongestWordOf(const QString& text) {
  QString longest;
  for (const QString& word : text.toLower().split(QRegularExpression(u"[^\\w]+"_s), Qt::SkipEmptyParts)) {
    if (word.size() > longest.size()) longest = word;
  }
  return longest;
}

// No local model is chosen to judge the terms: the chosen preset's terms still replace what the
// recogniser heard, by the dictionary alone, in the field and in the history.
TEST_F(ProgramPolishRoadTest, WithoutAJudgeModelTheChosenTermsReplaceWhatWasHeard) {
  ASSERT_NO_FATAL_FAILURE(Hold(1'000'000));
  const QString heard = LongestWordOf(Session().LastInserted());
  ASSERT_GE(heard.size(), 3) << Session().LastInserted().toStdString();

  const QString lookBefore = SubtitleAppearanceStore().Load();
  TermPresetStore().Save(u"polish-road"_s, nlohmann::json{{"id", "polish-road"},
                                                          {"name", "Road"},
                                                          {"languages", nlohmann::json::array()},
                                                          {"terms", {{{"text", "Zyxterm"}, {"heard", {heard.toStdString()}}}}}});
  auto look = nlohmann::json::parse(lookBefore.toStdString());
  look["termPresetID"] = "polish-road";
  SubtitleAppearanceStore().Save(QString::fromStdString(look.dump()));

  driver.SetFieldText(field, u"");
  ASSERT_NO_FATAL_FAILURE(Hold(2'000'000));
  const QString typed = FieldText();
  SubtitleAppearanceStore().Save(lookBefore);
  TermPresetStore().Forget(u"polish-road"_s);

  EXPECT_TRUE(typed.contains(u"Zyxterm"_s)) << typed.toStdString();
  EXPECT_FALSE(typed.toLower().contains(heard)) << typed.toStdString();
  EXPECT_TRUE(TranscriptStore().Load().join(u'\n').contains(u"Zyxterm"_s)) << "the history keeps what went in";
  EXPECT_FALSE(Log().contains(u"модель судьи"_s)) << "no judge was asked for: " << Log().toStdString();
  EXPECT_EQ(dictation->Failure(), QString());
}

// A word typed in the wrong layout while a dictation records is left as typed: the smart keyboard
// must not type into a field the dictation is about to type into. The same word after the
// dictation is repaired.
TEST_F(ProgramPolishRoadTest, TheSmartKeyboardLeavesAWordEndedDuringADictationAsTyped) {
  QFile::remove(AppFolders::InRoot(u"autokeyboard.json"_s));
  features.Services->StartSmartKeyboard();
  driver.SetAppLayout(app.window, 0x04090409);
  driver.WaitInputIdle();
  ASSERT_NO_FATAL_FAILURE(Hold(1'000'000, [&] {
    TypeInTheWrongLayout();
    driver.WaitInputIdle();
  }));
  const QString dictated = FieldText();
  ASSERT_TRUE(dictated.startsWith(u"ghbdtn "_s)) << dictated.toStdString();

  // A word repaired after the dictation shows that the smart keyboard has weighed the first one.
  TypeInTheWrongLayout();
  ASSERT_TRUE(EventsUntil([&] { return FieldText().endsWith(u"привет "_s); })) << FieldText().toStdString();
  EXPECT_TRUE(FieldText().startsWith(u"ghbdtn "_s)) << FieldText().toStdString();
  EXPECT_EQ(FieldText(), dictated + u"привет "_s);
}

}  // namespace program_dictation_polish_test
