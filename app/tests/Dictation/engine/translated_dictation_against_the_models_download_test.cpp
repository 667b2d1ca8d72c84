// A translated dictation asking for German's translation model while the settings window's
// languages card downloads that same model, one row each: the translation model download rig's
// program (German the translated dictation's target, the card shown, the model's large file held a
// third of the way in), with the toy recogniser, "USB Mic" and an empty Notepad field in front, the
// translated dictation's key (Ctrl+Alt+T) held on the desk. Every row checks that the dictation's
// words land as said while the model is not ready, that the program asked for the model once, and
// that the card shows that one download installed once the rig lets it go.
#include <gtest/gtest.h>

#include <functional>

#include "Hud/DictationHudView.h"
#include "Hud/DictationHudWindow.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Shell/Dictation/ShellHudChoices.h"
#include "Speech/engine/speech_fixtures.h"
#include "Foundation/AppLog.h"
#include "Windows/WasapiSourceListing.h"
#include "Windows/Win32/NativeMethods.h"
#include "await_task.h"
#include "hud_notice_expected.h"
#include "tests/Shell/Settings/translation_model_download_rig.h"

namespace translated_dictation_against_the_models_download_test {

using namespace Qt::StringLiterals;
using State = DictationSession::State;

class TranslatedDictationAgainstTheModelsDownload;
using Step = std::function<void(TranslatedDictationAgainstTheModelsDownload&)>;

struct DownloadRow {
  const char* name;
  Step before;  // what runs before the translated dictation is held
  Step after;   // what the user does once its words are in
};

void PrintTo(const DownloadRow& row, std::ostream* out) { *out << row.name; }

class TranslatedDictationAgainstTheModelsDownload : public TranslationModelDownloadRig,
                                                    public testing::WithParamInterface<DownloadRow> {
 public:
  // The translated dictation's key held over two seconds of the recording and let go once the
  // microphone has given them; its words are in once the run is idle and kept in the history.
  void HoldTheTranslatedDictation() {
    auto speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
    speech.resize(std::min(speech.size(), static_cast<std::size_t>(2 * 16000)));
    const std::int64_t spoken = Session().ReceivedSamples() + static_cast<std::int64_t>(speech.size());
    driver.Speak(microphone, speech);
    for (const UINT key : {VK_LCONTROL, VK_LMENU, UINT('T')}) driver.Press(key);
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Recording && Session().ReceivedSamples() >= spoken; }))
        << Log().toStdString();
    for (const UINT key : {UINT('T'), VK_LMENU, VK_LCONTROL}) driver.Release(key);
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle && Session().InsertedCount() == 1; }))
        << Log().toStdString();
  }
  // The HUD's notice of the missing road into German, and the user's click on its download.
  QString Notice() const { return NoticeItem(u"LanguageNoticeText"_s) ? NoticeItem(u"LanguageNoticeText"_s)->property("text").toString() : QString(); }
  void ClickTheNotice() { QMetaObject::invokeMethod(NoticeItem(u"LanguageNotice"_s), "clicked"); }
  static QString ExpectedNotice() {
    return ExpectedHudNotice(u"noDirectRoute"_s, ShellHudChoices::Stored().SpokenLanguages().value(0), u"de"_s);
  }
  QString FieldText() { return QString::fromStdU16String(driver.FieldText(field)); }
  DictationSession& Session() { return std::static_pointer_cast<ProgramDictation>(features.Dictation)->Session(); }
  static QString Log() { return AppLog::Snapshot().join(u'\n'); }

 protected:
  void SetUp() override {
    TranslationModelDownloadRig::SetUp();
    QFile::remove(AppFolders::InRoot(u"transcripts.json"_s));
    app = driver.Notepad();
    field = driver.AddField(app.window, {});
    microphone = driver.AddMicrophone(u"USB Mic");
    driver.SetDefault(microphone);
    model.Install();
    WasapiSourceListing::SetLog(nullptr);  // the program's start sets it, not an earlier test
    StartWithTheCard();
    shell->Start();
    ASSERT_TRUE(EventsUntil([&] { return Log().contains(u"модель прогрета заранее"_s); })) << Log().toStdString();
  }

  void TearDown() override {
    TranslationModelDownloadRig::TearDown();
    QFile::remove(AppFolders::InRoot(u"transcripts.json"_s));
  }

 private:
  QQuickItem* NoticeItem(const QString& name) const {
    DictationHudWindow* hud = features.Looks.Hud();
    QQuickItem* item = hud ? hud->View().Element(name) : nullptr;
    return item && item->isVisible() ? item : nullptr;
  }

  ToyModelFolder model;
  desk::App app;
  desk::u32 field = 0;
  std::u16string microphone;
};

TEST_P(TranslatedDictationAgainstTheModelsDownload, TheWordsLandAsSaidAndTheModelIsAskedForOnce) {
  const DownloadRow& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(row.before(*this));
  ASSERT_NO_FATAL_FAILURE(HoldTheTranslatedDictation());
  const QString said = Session().LastInserted().trimmed();
  ASSERT_FALSE(said.isEmpty()) << Log().toStdString();
  EXPECT_EQ(FieldText().trimmed(), said) << "what was said goes in while the model is not ready";
  EXPECT_TRUE(EventsUntil([&] { return Notice() == ExpectedNotice(); })) << Notice().toStdString();
  ASSERT_NO_FATAL_FAILURE(row.after(*this));
  ExpectShownRunning();
  Release();
  WaitInstalled();
  EXPECT_EQ(FileRequests(), 1) << "one download of the model for both";
  EXPECT_EQ(FieldText().trimmed(), said) << "the words stay as they went in";
}

const DownloadRow kRows[] = {
    // The card's download under way, the dictation held, then the notice's download clicked: it
    // joins the card's.
    {"ATranslatedDictationWhileTheCardDownloadsItsModel",
     [](auto& rig) {
       rig.Press();
       rig.ExpectUnderWay();
     },
     [](auto& rig) { rig.ClickTheNotice(); }},
    // The settings window closed; the notice's download started first, and the card opened then
    // shows it running.
    {"TheCardOpenedWhileTheDictationsNoticeDownloadsTheModel", [](auto& rig) { rig.CloseTheWindow(); },
     [](auto& rig) {
       rig.ClickTheNotice();
       ASSERT_NO_FATAL_FAILURE(rig.OpenTheCard(u"translation"_s));
       rig.ExpectUnderWay();
     }},
};

INSTANTIATE_TEST_SUITE_P(Rows, TranslatedDictationAgainstTheModelsDownload, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<DownloadRow>& info) { return std::string(info.param.name); });

}  // namespace translated_dictation_against_the_models_download_test
