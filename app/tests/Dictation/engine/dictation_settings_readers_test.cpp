// The dictation's settings against the dictation that reads them, from the program's start on the
// desk with the toy recogniser and a Notepad field: changed in the settings window while idle or
// while a held dictation runs, from a second place while the window is open, and put back by "Reset
// all settings". Each row changes the setting its way and then holds one dictation: it follows what
// is stored, and a run under way when the setting changed finishes with its words typed.
#include "Shell/Settings/started_program_rig.h"

#include "Foundation/Stores/SubtitleAppearanceStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "Foundation/Stores/TranslationStyleStore.h"
#include "Hud/DictationHudView.h"
#include "Hud/DictationHudWindow.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Translation/LanguageNames.h"
#include "hud_notice_expected.h"
#include "Speech/engine/speech_fixtures.h"
#include "Windows/Win32/NativeMethods.h"

namespace dictation_settings_readers {

using namespace Qt::StringLiterals;
using State = DictationSession::State;

constexpr std::u16string_view kUsbMic = u"USB Mic";
constexpr std::u16string_view kDeskMic = u"Desk Mic";

class DictationSettingsRig : public settings_reset_rig::StartedProgramRig {
 protected:
  void SetUp() override {
    StartedProgramRig::SetUp();
    for (const char* name : {"press-actions.json", "transcripts.json"}) Keep(name);
    QFile::remove(AppFolders::InRoot(u"press-actions.json"_s));
    QFile::remove(AppFolders::InRoot(u"transcripts.json"_s));
    const desk::App notepad = driver.Notepad();
    field_ = driver.AddField(notepad.window, {});
    microphones_[std::u16string(kUsbMic)] = driver.AddMicrophone(std::u16string(kUsbMic));
    microphones_[std::u16string(kDeskMic)] = driver.AddMicrophone(std::u16string(kDeskMic));
    driver.SetDefault(microphones_[std::u16string(kUsbMic)]);
    model_.Install();
  }

 public:
  DictationSession& Session() { return std::static_pointer_cast<ProgramDictation>(features.Dictation)->Session(); }
  QString FieldText() { return QString::fromStdU16String(driver.FieldText(field_)); }

  // Control, Alt and the key held while the microphone hears two seconds of the phrase; `during`
  // runs once the run has heard it. Answers the words the run typed, once the key is let go.
  QString HoldADictation(char key, std::u16string_view heardBy, const std::function<void()>& during = [] {}) {
    auto speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
    speech.resize(std::min(speech.size(), static_cast<std::size_t>(2 * 16000)));
    driver.Speak(microphones_.at(std::u16string(heardBy)), speech);
    const std::int64_t runs = Session().RunsStarted();
    const std::vector<UINT> keys{VK_LCONTROL, VK_LMENU, static_cast<UINT>(key)};
    for (const UINT down : keys) driver.Press(down);
    EXPECT_TRUE(EventsUntil([&] { return Session().RunsStarted() > runs && Session().CurrentState() == State::Recording; }))
        << "the key started a dictation";
    const std::int32_t run = Session().Generation();
    EXPECT_TRUE(EventsUntil([&] { return Session().ReceivedSamples() >= static_cast<std::int64_t>(speech.size()); }));
    during();
    for (auto up = keys.rbegin(); up != keys.rend(); ++up) driver.Release(*up);
    // The insertion ends once the inserter has confirmed the text, after the session is idle; the
    // count of insertions is the run's own.
    const auto typed = [&] { return Session().Generation() == run && Session().CurrentState() == State::Idle && Session().InsertedCount() == 1; };
    EXPECT_TRUE(EventsUntil(typed)) << "the run typed its words; the field holds \"" << FieldText().toStdString() << "\"\n"
                                    << Log().toStdString();
    return typed() ? Session().LastInserted().trimmed() : QString();
  }
  // The words a dictation typed are in the field and in the history.
  void ExpectLanded(const QString& words, const char* which) {
    EXPECT_FALSE(words.isEmpty()) << which << " typed nothing";
    if (words.isEmpty()) return;
    EXPECT_TRUE(FieldText().contains(words)) << which << ": " << FieldText().toStdString();
    EXPECT_TRUE(TranscriptStore().Load().join(u'\n').contains(words)) << which << " is in the history";
  }

  void OpenTheDictationPage() { ASSERT_NO_FATAL_FAILURE(Open(u"dictation"_s, u"plain"_s)); }
  // The dictation page's list of microphones as the window draws it, the page shown when the
  // window shows another.
  QQuickItem* DrawnMicrophones() {
    settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
    const auto drawn = [this]() -> QQuickItem* {
      if (settings == nullptr) return nullptr;
      for (QQuickItem* item : AllDrawnNamed(settings->Window().contentItem(), u"Choice"_s)) {
        if (item->property("tag").toString() == u"microphone"_s) return item;
      }
      return nullptr;
    };
    if (drawn() == nullptr) OpenTheDictationPage();
    return drawn();
  }
  // The microphone chosen by its label in the drawn list, as a click on it chooses.
  void ChooseMicrophone(const QString& label) {
    QQuickItem* list = DrawnMicrophones();
    ASSERT_NE(list, nullptr);
    const int at = static_cast<int>(list->property("model").toStringList().indexOf(label));
    ASSERT_GE(at, 0) << list->property("model").toStringList().join(u", "_s).toStdString();
    list->setProperty("currentIndex", at);
    ASSERT_TRUE(QMetaObject::invokeMethod(list, "activated", Q_ARG(int, at)));
  }
  void ChooseTheSystemsMicrophone() { ASSERT_NO_FATAL_FAILURE(ChooseMicrophone(SystemsMicrophoneLabel())); }
  void MakeTheSystemsDefault(std::u16string_view microphone) { driver.SetDefault(microphones_.at(std::u16string(microphone))); }
  // The label the settings window's list shows as chosen.
  QString WindowsChosenMicrophone() {
    QQuickItem* list = DrawnMicrophones();
    return list == nullptr ? QString() : list->property("model").toStringList().value(list->property("currentIndex").toInt());
  }
  // The list's first entry, which follows the system's microphone, named after it.
  QString SystemsMicrophoneLabel(const char* name = nullptr) {
    QQuickItem* list = DrawnMicrophones();  // the reset makes the window anew
    if (list == nullptr) return {};
    return name != nullptr ? Text("settings.dictation.microphone.system").arg(QString::fromUtf8(name))
                           : list->property("model").toStringList().value(0);
  }

  // Control, Alt and the key recorded as the dictation's hold on the dictation page.
  void RecordTheDictationKey(int key) {
    ASSERT_NO_FATAL_FAILURE(OpenTheDictationPage());
    settings->recorderClicked(u"pushToTalk"_s);
    ASSERT_NE(settings->Recorder(u"pushToTalk"_s), nullptr);
    ASSERT_TRUE(settings->Recorder(u"pushToTalk"_s)->Listening());
    ASSERT_TRUE(settings->recorderKeyDown(u"pushToTalk"_s, key, (Qt::ControlModifier | Qt::AltModifier).toInt()));
  }
  // English spoken, German the translated dictation's target among English, German and Ukrainian,
  // and no translation model: each translated dictation types what was said and the HUD names the
  // road it lacked, from the first spoken language into the target.
  static void StoreTranslationLanguages() {
    QDir(AppFolders::get_TranslationModels()).removeRecursively();
    TranslationStyleStore().Save(uR"({"preset":"none","target":"de","targets":["en","de","uk"]})"_s);
    nlohmann::json look = nlohmann::json::parse(SubtitleAppearanceStore().Load().toStdString());
    look["sourceLanguages"] = {"en"};
    look["translationTarget"] = "de";
    SubtitleAppearanceStore().Save(QString::fromStdString(look.dump()));
  }
  // A spoken language ticked or unticked on the recording section's languages page.
  void TickSpokenLanguage(const QString& code, bool on) {
    ASSERT_NO_FATAL_FAILURE(Open(u"recording"_s, u"languages"_s));
    const QString name = LanguageNames::Of(code, settings->Texts());
    QVariantMap check;
    QStringList labels;
    for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
      labels << block.toMap().value(u"label"_s).toString() + u":"_s + block.toMap().value(u"kind"_s).toString();
      if (block.toMap().value(u"label"_s) == name) check = block.toMap().value(u"control"_s).toMap();
    }
    ASSERT_EQ(check.value(u"kind"_s).toString(), u"check"_s) << name.toStdString() << labels.join(u", "_s).toStdString();
    ASSERT_NO_FATAL_FAILURE(Act(check, on));
  }
  void SpeakRussianNotEnglish() {
    ASSERT_NO_FATAL_FAILURE(TickSpokenLanguage(u"ru"_s, true));
    ASSERT_NO_FATAL_FAILURE(TickSpokenLanguage(u"en"_s, false));
  }
  // The target's chip pressed on the HUD, as a click on it does.
  void PressTheHudsChip(const QString& code) {
    DictationHudWindow* hud = features.Looks.Hud();
    ASSERT_NE(hud, nullptr) << "a dictation showed the HUD";
    ASSERT_TRUE(QMetaObject::invokeMethod(hud->View().Capsule(), "languageChipPressed", Q_ARG(QString, code)));
  }
  // The HUD's language notice once a translated dictation has shown it.
  QString HudsNotice() {
    DictationHudWindow* hud = features.Looks.Hud();
    QQuickItem* notice = hud == nullptr ? nullptr : DrawnNamed(hud->View().Capsule(), u"LanguageNotice"_s);
    QQuickItem* text = hud == nullptr ? nullptr : DrawnNamed(hud->View().Capsule(), u"LanguageNoticeText"_s);
    return notice != nullptr && notice->isVisible() && text != nullptr ? text->property("text").toString() : QString();
  }
  QString TraysDictationShortcut() {
    for (const TrayItem& item : shell->RefreshMenu()) {
      if (item.ActionId == u"plainDictation"_s) return item.Shortcut.value_or(QString());
    }
    return {};
  }

 private:
  desk::u32 field_ = 0;
  std::map<std::u16string, std::u16string> microphones_;
  ToyModelFolder model_;
};

// The microphone: its reader is the dictation's capture, which hears only what the microphone in
// use hears.
struct MicrophoneRow {
  const char* name;
  std::function<void(DictationSettingsRig&)> change;
  std::u16string_view nextHeardBy;  // the microphone the next dictation records from
  const char* windowShows;          // the microphone the settings window then shows as chosen
  bool followsTheSystem;            // shown as the system's microphone, not by a choice of its own
};

void PrintTo(const MicrophoneRow& row, std::ostream* out) { *out << row.name; }

const MicrophoneRow kMicrophoneRows[] = {
    {"TheMicrophonePickedInTheSettingsWindowWhileIdle", [](DictationSettingsRig& rig) { rig.ChooseMicrophone(u"Desk Mic"_s); },
     kDeskMic, "Desk Mic", false},
    {"TheMicrophonePickedInTheSettingsWindowWhileADictationRuns",
     [](DictationSettingsRig& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.OpenTheDictationPage());
       const QString words = rig.HoldADictation('D', kUsbMic, [&rig] { rig.ChooseMicrophone(u"Desk Mic"_s); });
       rig.ExpectLanded(words, "the run under way, on the microphone it started with");
     },
     kDeskMic, "Desk Mic", false},
    // Following the system, the microphone in use stays while it is plugged in; the list names the
    // system's new one.
    {"TheSystemsMicrophoneChangedInWindowsWhileTheSettingsWindowIsOpen",
     [](DictationSettingsRig& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.OpenTheDictationPage());
       rig.MakeTheSystemsDefault(kDeskMic);
     },
     kUsbMic, "Desk Mic", true},
    {"TheMicrophonePickedThenTheSystemsFollowedAgainInTheSettingsWindow",
     [](DictationSettingsRig& rig) {
       rig.ChooseMicrophone(u"Desk Mic"_s);
       rig.ChooseTheSystemsMicrophone();
     },
     kUsbMic, "USB Mic", true},
    {"TheMicrophonePickedComesBackToTheSystemsWithResetAllSettings",
     [](DictationSettingsRig& rig) {
       rig.ChooseMicrophone(u"Desk Mic"_s);
       rig.ResetAllSettings();
     },
     kUsbMic, "USB Mic", true},
};

class MicrophoneAgainstItsDictation : public DictationSettingsRig, public testing::WithParamInterface<MicrophoneRow> {};

TEST_P(MicrophoneAgainstItsDictation, TheNextDictationRecordsFromTheStoredMicrophone) {
  const MicrophoneRow& row = GetParam();
  StartProgram();
  ASSERT_NO_FATAL_FAILURE(row.change(*this));
  if (HasFatalFailure()) return;
  ExpectLanded(HoldADictation('D', row.nextHeardBy), "the next dictation");
  const QString shown = row.followsTheSystem ? SystemsMicrophoneLabel(row.windowShows) : QString::fromUtf8(row.windowShows);
  EXPECT_TRUE(EventsUntil([&] { return WindowsChosenMicrophone() == shown; })) << WindowsChosenMicrophone().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, MicrophoneAgainstItsDictation, testing::ValuesIn(kMicrophoneRows),
                         [](const testing::TestParamInfo<MicrophoneRow>& info) { return std::string(info.param.name); });

// The dictation key: its reader is the key's hold on the desk.
struct DictationKeyRow {
  const char* name;
  std::function<void(DictationSettingsRig&)> change;
  char holds;  // the key that then holds a dictation, with Control and Alt
};

void PrintTo(const DictationKeyRow& row, std::ostream* out) { *out << row.name; }

const DictationKeyRow kDictationKeyRows[] = {
    {"TheDictationKeyRecordedInTheSettingsWindowWhileIdle", [](DictationSettingsRig& rig) { rig.RecordTheDictationKey(Qt::Key_J); }, 'J'},
    {"TheDictationKeyRecordedInTheSettingsWindowWhileADictationRunsWithItHeld",
     [](DictationSettingsRig& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.OpenTheDictationPage());
       const QString words = rig.HoldADictation('D', kUsbMic, [&rig] { rig.RecordTheDictationKey(Qt::Key_J); });
       rig.ExpectLanded(words, "the run held on the old key");
     },
     'J'},
    {"TheDictationKeyRecordedStaysThroughResetAllSettings",
     [](DictationSettingsRig& rig) {
       rig.RecordTheDictationKey(Qt::Key_J);
       rig.ResetAllSettings();
     },
     'J'},
};

class DictationKeyAgainstItsDictation : public DictationSettingsRig, public testing::WithParamInterface<DictationKeyRow> {};

TEST_P(DictationKeyAgainstItsDictation, TheNextHoldFollowsTheStoredKey) {
  const DictationKeyRow& row = GetParam();
  StartProgram();
  ASSERT_EQ(TraysDictationShortcut(), u"Ctrl+Alt+D"_s) << "the key at the start";
  ASSERT_NO_FATAL_FAILURE(row.change(*this));
  if (HasFatalFailure()) return;
  ExpectLanded(HoldADictation(row.holds, kUsbMic), "the next dictation");
  EXPECT_EQ(TraysDictationShortcut(), u"Ctrl+Alt+"_s + QChar::fromLatin1(row.holds));
}

INSTANTIATE_TEST_SUITE_P(Rows, DictationKeyAgainstItsDictation, testing::ValuesIn(kDictationKeyRows),
                         [](const testing::TestParamInfo<DictationKeyRow>& info) { return std::string(info.param.name); });

// The spoken languages and the translated dictation's target: their reader is the translation of
// a translated dictation, which without a model types what was said and names on the HUD the road
// it lacked, from the first spoken language into the target.
struct TranslationLanguagesRow {
  const char* name;
  std::function<void(DictationSettingsRig&)> change;
  const char* from;  // the road the next translated dictation names
  const char* to;
};

void PrintTo(const TranslationLanguagesRow& row, std::ostream* out) { *out << row.name; }

const TranslationLanguagesRow kTranslationLanguagesRows[] = {
    {"TheDictationLanguageChosenInTheSettingsWindowWhileIdle", [](DictationSettingsRig& rig) { rig.SpeakRussianNotEnglish(); }, "ru",
     "de"},
    {"TheDictationLanguageChosenInTheSettingsWindowWhileATranslatedDictationRuns",
     [](DictationSettingsRig& rig) {
       const QString words = rig.HoldADictation('T', kUsbMic, [&rig] { rig.SpeakRussianNotEnglish(); });
       rig.ExpectLanded(words, "the run under way");
     },
     "ru", "de"},
    {"TheDictationLanguageChosenComesBackWithResetAllSettings",
     [](DictationSettingsRig& rig) {
       rig.SpeakRussianNotEnglish();
       rig.ResetAllSettings();
     },
     "en", "de"},
    {"TheTranslationTargetChosenOnTheHudWhileATranslatedDictationRuns",
     [](DictationSettingsRig& rig) {
       const QString words = rig.HoldADictation('T', kUsbMic, [&rig] { rig.PressTheHudsChip(u"uk"_s); });
       rig.ExpectLanded(words, "the run under way");
     },
     "en", "uk"},
    {"TheTranslationTargetChosenOnTheHudWhileTheSettingsWindowIsOpen",
     [](DictationSettingsRig& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.OpenTheDictationPage());
       const QString words = rig.HoldADictation('T', kUsbMic, [&rig] { rig.PressTheHudsChip(u"uk"_s); });
       rig.ExpectLanded(words, "the run under way");
     },
     "en", "uk"},
    {"TheTranslationTargetChosenStaysThroughResetAllSettings",
     [](DictationSettingsRig& rig) {
       const QString words = rig.HoldADictation('T', kUsbMic, [&rig] { rig.PressTheHudsChip(u"uk"_s); });
       rig.ExpectLanded(words, "the run under way");
       rig.ResetAllSettings();
     },
     "en", "uk"},
};

class TranslationLanguagesAgainstItsDictation : public DictationSettingsRig,
                                                public testing::WithParamInterface<TranslationLanguagesRow> {};

TEST_P(TranslationLanguagesAgainstItsDictation, TheNextTranslatedDictationTakesTheStoredLanguages) {
  const TranslationLanguagesRow& row = GetParam();
  StoreTranslationLanguages();
  StartProgram();
  ASSERT_NO_FATAL_FAILURE(row.change(*this));
  if (HasFatalFailure()) return;
  ExpectLanded(HoldADictation('T', kUsbMic), "the next translated dictation");
  const QString expected = ExpectedHudNotice(u"noDirectRoute"_s, QString::fromLatin1(row.from), QString::fromLatin1(row.to));
  EXPECT_TRUE(EventsUntil([&] { return HudsNotice() == expected; })) << HudsNotice().toStdString() << " | " << expected.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, TranslationLanguagesAgainstItsDictation, testing::ValuesIn(kTranslationLanguagesRows),
                         [](const testing::TestParamInfo<TranslationLanguagesRow>& info) { return std::string(info.param.name); });

}  // namespace dictation_settings_readers
