// Another feature started while a dictation runs, one row each: the program started as its start
// starts it, the plain dictation's key (Ctrl+Alt+D) held or tapped on the desk, or the translated
// dictation's (Ctrl+Alt+T) held; without a translation model the translated run types what was
// said. Each row checks
// that the run's words reach the field and the history, and what became of the other feature:
// refused, waiting for the run, or left untouched; the smart keyboard's keys never change a word
// of the run.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QJsonDocument>

#include <algorithm>
#include <functional>

#include "Foundation/CoreBridge/LayoutFix.h"
#include "Foundation/Stores/AutoKeyboardStore.h"
#include "History/HistoryWindow.h"
#include "Shell/SmartKeyboard/smart_keyboard_handled.h"
#include "program_dictation_keys_rig.h"

namespace dictation_against_features_test {

using namespace Qt::StringLiterals;

class DictationAgainstFeatures;
using FeatureStep = std::function<void(DictationAgainstFeatures&)>;

struct FeatureRow {
  const char* name;
  bool tapped;             // a secretary run, tapped on and off; else a hold
  FeatureStep start;       // the other feature asked for once the run has heard its first words
  FeatureStep afterwards;  // what became of it once the run's words are in the field
  bool whileFinishing = false;  // asked for once the run was stopped, while it still finishes
  bool translated = false;      // held on the translated dictation's key
  bool endsTheRun = false;      // the other feature's press is the run's second press: it stops it
  FeatureStep typedFirst = {};  // what the user typed into the field before the run
};

void PrintTo(const FeatureRow& row, std::ostream* out) { *out << row.name; }

const QString kRepaired = u"привет "_s;
const QString kUnconverted = u"vbh"_s;
const QString kConverted = u"мир"_s;

class DictationAgainstFeatures : public ProgramDictationKeysRig, public testing::WithParamInterface<FeatureRow> {
 public:
  void TearDown() override;
  AppShell& Shell() { return *shell; }
  ShellFeatures& Features() { return features; }
  void ExpectOneRunOnly() {
    Linger(300);
    EXPECT_EQ(Remembered(), 1);
    EXPECT_EQ(Session().CurrentState(), State::Idle);
  }
  // A meeting records the system's output besides the user's microphone.
  void StartAMeetingWithSpeakers() {
    driver.SetDefault(driver.AddSpeakers(u"Speakers"));
    shell->OnAction(u"recordMeeting"_s);
  }
  // A key tapped while the hold keeps Control and Alt down with its own: the meeting's key
  // (Ctrl+Alt+M) or the other dictation's.
  void TapOverTheHold(UINT key) {
    driver.Press(key);
    driver.Release(key);
  }
  void TapTheOtherDictationsKey() { TapOverTheHold(dictationKey == 'D' ? 'T' : 'D'); }
  void PressTheMeetingsKeyOverTheHold() {
    driver.SetDefault(driver.AddSpeakers(u"Speakers"));
    TapOverTheHold('M');
  }
  void PressTheMeetingsKey() {
    driver.SetDefault(driver.AddSpeakers(u"Speakers"));
    driver.Chord({VK_LCONTROL, VK_LMENU, 'M'});
  }
  void ExpectTheMeetingOnceTheWordsAreIn() {
    EXPECT_TRUE(EventsUntil([&] { return features.Meetings->Running(); })) << Log().toStdString();
    shell->OnAction(u"recordMeeting"_s);
    EXPECT_TRUE(EventsUntil([&] { return !features.Meetings->Running() && Session().CurrentState() == State::Idle; }))
        << Log().toStdString();
  }
  void ExpectNoMeeting() {
    Linger(300);
    EXPECT_FALSE(features.Meetings->Running()) << Log().toStdString();
  }
  // The window opened during the run lists it once asked for again, as the tray does.
  void ExpectTheHistoryToListTheRun() {
    HistoryWindow* history = features.Looks.History();
    ASSERT_NE(history, nullptr) << "the history opened during the run";
    shell->OnAction(u"recentTranscriptions"_s);
    EXPECT_EQ(features.Looks.History(), history);
    const QVariantList rows = history->Root()->property("rows").toList();
    EXPECT_EQ(rows.size(), 1) << QJsonDocument::fromVariant(rows).toJson().toStdString();
  }
  // Taps the keys as the US layout has them into the field, on that layout, and waits until the
  // smart keyboard has handled them and the field holds `shown`.
  void TypeOnTheUsLayout(const char* keys, const QString& shown) {
    driver.SetAppLayout(app.window, 0x04090409);
    driver.WaitInputIdle();
    for (const char* key = keys; *key != 0; ++key) driver.Tap(*key == ' ' ? VK_SPACE : static_cast<UINT>(*key));
    ASSERT_TRUE(EventsUntil([&] { return FieldText() == shown; })) << FieldText().toStdString() << Log().toStdString();
    ASSERT_TRUE(SmartKeyboardHandled(*features.Services));
  }
  // A word typed in the wrong layout, which the smart keyboard repairs: its undo has a repair to
  // take back.
  void TypeARepairedWord() { TypeOnTheUsLayout("GHBDTN ", kRepaired); }
  // The conversion given its combination (Ctrl+Alt+X) and a word typed in the wrong layout left as
  // it is, as a word not yet ended is.
  void TypeAWordToConvert() {
    AutoKeyboardStore().Save(CoreBridge::LayoutFixSettingsClamp(uR"({"convertSelectionCombo":{"keyCode":88,"modifiers":6}})"_s));
    TypeOnTheUsLayout("VBH", kUnconverted);
  }
  // The undo modifier's double tap (Shift, Shift).
  void TapTheUndoModifierTwice() {
    driver.Tap(VK_SHIFT);
    driver.Tap(VK_SHIFT);
  }
  // The run's words typed once behind what the field held before, as the key left it: one of
  // `before`; never a word of the run changed by the key.
  void ExpectTheWordsOnceBehindOneOf(const QStringList& before) {
    ASSERT_TRUE(SmartKeyboardHandled(*features.Services));
    QThreadPool::globalInstance()->waitForDone();
    const QString words = Session().LastInserted();
    const QString text = FieldText();
    EXPECT_TRUE(std::ranges::any_of(before, [&](const QString& typed) { return text == typed + words; }))
        << text.toStdString() << "\n" << words.toStdString() << "\n" << Log().toStdString();
  }
  void ExpectSubtitlesOnceTheWordsAreIn() {
    EXPECT_TRUE(EventsUntil([&] { return features.Subtitles->Exists(); })) << Log().toStdString();
    shell->OnAction(u"subtitlesToggle"_s);
    EXPECT_TRUE(EventsUntil([&] { return !features.Subtitles->Exists(); })) << Log().toStdString();
  }
};

void DictationAgainstFeatures::TearDown() {
  ProgramDictationKeysRig::TearDown();
  QDir(AppFolders::InRoot(u"recordings"_s)).removeRecursively();  // a row's meeting, not the next row's history
}

TEST_P(DictationAgainstFeatures, TheRunsWordsLandAndTheOtherFeatureIsRefusedOrWaits) {
  const FeatureRow& row = GetParam();
  if (row.translated) dictationKey = 'T';
  if (row.typedFirst) {
    ASSERT_NO_FATAL_FAILURE(row.typedFirst(*this));
  }
  ASSERT_NO_FATAL_FAILURE(StartRun(row.tapped));
  if (!row.whileFinishing) row.start(*this);
  if (row.endsTheRun) {
    EXPECT_TRUE(EventsUntil([&] { return Session().CurrentState() != State::Recording; })) << Log().toStdString();
  } else {
    ASSERT_TRUE(EventsUntil([&] { return Session().ReceivedSamples() >= spoken; })) << Log().toStdString();
    EXPECT_EQ(Session().CurrentState(), State::Recording) << "the other feature leaves the run recording";
  }
  if (row.tapped) {
    driver.Chord({VK_LCONTROL, VK_LMENU, dictationKey});  // the second press stops it
  } else {
    ReleaseKey();
  }
  if (row.whileFinishing) {
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Finishing; })) << Log().toStdString();
    row.start(*this);
  }
  ASSERT_TRUE(EventsUntil([&] { return Remembered() == 1; })) << Log().toStdString();
  EXPECT_EQ(dictation->Failure(), QString()) << Log().toStdString();
  EXPECT_FALSE(FieldText().trimmed().isEmpty());
  EXPECT_TRUE(FieldText().contains(Session().LastInserted().trimmed())) << FieldText().toStdString();
  row.afterwards(*this);
}

const FeatureRow kRows[] = {
    {"AMeetingFromTheTrayDuringAHold", false, [](auto& rig) { rig.Shell().OnAction(u"recordMeeting"_s); },
     [](auto& rig) { rig.ExpectNoMeeting(); }},
    {"AMeetingFromTheTrayDuringATappedRun", true, [](auto& rig) { rig.Shell().OnAction(u"recordMeeting"_s); },
     [](auto& rig) { rig.ExpectNoMeeting(); }},
    {"TheHistoryOpenedDuringAHold", false, [](auto& rig) { rig.Shell().OnAction(u"recentTranscriptions"_s); },
     [](auto& rig) { rig.ExpectTheHistoryToListTheRun(); }},
    {"TheHistoryOpenedDuringATappedRun", true, [](auto& rig) { rig.Shell().OnAction(u"recentTranscriptions"_s); },
     [](auto& rig) { rig.ExpectTheHistoryToListTheRun(); }},
    {"SubtitlesFromTheTrayDuringATappedRun", true, [](auto& rig) { rig.Shell().OnAction(u"subtitlesToggle"_s); },
     [](auto& rig) { rig.ExpectSubtitlesOnceTheWordsAreIn(); }},
    // A meeting asked for while the last run's words are still being recognised waits for them.
    {"AMeetingFromTheTrayWhileAHoldFinishes", false, [](auto& rig) { rig.StartAMeetingWithSpeakers(); },
     [](auto& rig) { rig.ExpectTheMeetingOnceTheWordsAreIn(); }, true},
    {"TheHistoryOpenedWhileAHoldFinishes", false, [](auto& rig) { rig.Shell().OnAction(u"recentTranscriptions"_s); },
     [](auto& rig) { rig.ExpectTheHistoryToListTheRun(); }, true},
    // Held with the plain key, the translated dictation's key is no second run.
    {"TheTranslatedKeyDuringAPlainHold", false, [](auto& rig) { rig.TapTheOtherDictationsKey(); },
     [](auto& rig) { rig.ExpectOneRunOnly(); }},
    // The plain key is every dictation's own: during a translated hold it is the hold's second
    // press, which ends it; its words are typed once the keys are let go.
    {"ThePlainKeyDuringATranslatedHold", false, [](auto& rig) { rig.TapTheOtherDictationsKey(); },
     [](auto& rig) { rig.ExpectOneRunOnly(); }, false, true, true},
    // The meeting's key is refused as the tray's item is, and waits the same once the hold ends.
    {"AMeetingFromItsKeyDuringAHold", false, [](auto& rig) { rig.PressTheMeetingsKeyOverTheHold(); },
     [](auto& rig) { rig.ExpectNoMeeting(); }},
    {"AMeetingFromItsKeyWhileAHoldFinishes", false, [](auto& rig) { rig.PressTheMeetingsKey(); },
     [](auto& rig) { rig.ExpectTheMeetingOnceTheWordsAreIn(); }, true},
    {"AMeetingFromTheTrayDuringATranslatedHold", false, [](auto& rig) { rig.Shell().OnAction(u"recordMeeting"_s); },
     [](auto& rig) { rig.ExpectNoMeeting(); }, false, true},
    {"SubtitlesFromTheTrayDuringATranslatedHold", false, [](auto& rig) { rig.Shell().OnAction(u"subtitlesToggle"_s); },
     [](auto& rig) { rig.ExpectSubtitlesOnceTheWordsAreIn(); }, false, true},
    // The dictation's key is a key typed after the repair, which can then no longer be undone:
    // the undo, however asked, leaves the repair and the run's words as they are. Tapped under the
    // hold's Control and Alt, the undo modifier's double tap is no undo at all.
    {"TheSmartKeyboardsUndoTappedDuringAHold", false, [](auto& rig) { rig.TapTheUndoModifierTwice(); },
     [](auto& rig) { rig.ExpectTheWordsOnceBehindOneOf({kRepaired}); }, false, false, false,
     [](auto& rig) { rig.TypeARepairedWord(); }},
    {"TheSmartKeyboardsUndoFromTheTrayDuringAHold", false, [](auto& rig) { rig.Shell().OnAction(u"autoKeyboardUndo"_s); },
     [](auto& rig) { rig.ExpectTheWordsOnceBehindOneOf({kRepaired}); }, false, false, false,
     [](auto& rig) { rig.TypeARepairedWord(); }},
    {"TheSmartKeyboardsUndoTappedWhileAHoldFinishes", false, [](auto& rig) { rig.TapTheUndoModifierTwice(); },
     [](auto& rig) { rig.ExpectTheWordsOnceBehindOneOf({kRepaired}); }, true, false, false,
     [](auto& rig) { rig.TypeARepairedWord(); }},
    {"TheSmartKeyboardsConversionKeyDuringAHold", false, [](auto& rig) { rig.TapOverTheHold('X'); },
     [](auto& rig) { rig.ExpectTheWordsOnceBehindOneOf({kUnconverted, kConverted}); }, false, false, false,
     [](auto& rig) { rig.TypeAWordToConvert(); }},
    {"TheSmartKeyboardsConversionKeyWhileAHoldFinishes", false,
     [](auto& rig) { rig.Desk().Chord({VK_LCONTROL, VK_LMENU, 'X'}); },
     [](auto& rig) { rig.ExpectTheWordsOnceBehindOneOf({kUnconverted, kConverted}); }, true, false, false,
     [](auto& rig) { rig.TypeAWordToConvert(); }},
};

INSTANTIATE_TEST_SUITE_P(Rows, DictationAgainstFeatures, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<FeatureRow>& info) { return std::string(info.param.name); });

}  // namespace dictation_against_features_test
