// A dictation, paste last or a meeting beside a window of the hover translation, one row each: the
// program started as its start starts it, the dictation's keys (Ctrl+Alt+D, or Ctrl+Alt+T for the
// translated dictation) and the hover keys (Win+Alt, the pointer on a Ukrainian sentence in the
// same Notepad) played on the desk. Each row checks what the hover panel or the pinned window shows;
// every row checks that the dictation's words land in its field (or follow the focus), each once,
// and nowhere else, what the sentence's field holds and that the user's clipboard is given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Foundation/Stores/MeetingStore.h"
#include "Shell/Meetings/MeetingControl.h"
#include "Shell/Subtitles/SubtitleControl.h"
#include "Subtitles/Windows/SubtitlesWindow.h"
#include "Translation/Windows/WordLookupWindow.h"

#include "await_task.h"
#include "no_way_out.h"
#include "program_hover_dictation_rig.h"

namespace hover_against_dictations_test {

using namespace Qt::StringLiterals;

class HoverAgainstDictations;
using Step = std::function<void(HoverAgainstDictations&)>;

struct CrossingRow {
  const char* name;
  Step play;        // both features, in the order the user asks for them
  Step afterwards;  // what the hover's window shows once the dictation's words are in
  int typed = 1;    // how many times the last dictation's words are in the field
  // What the sentence's field holds of its own at the end; when the run follows the focus there,
  // the run's words typed after the focus moved come after it, and the rest stay in the field.
  std::u16string_view sentence = ProgramHoverRig::kSentence;
  bool followed = false;
};

void PrintTo(const CrossingRow& row, std::ostream* out) { *out << row.name; }

class HoverAgainstDictations : public ProgramHoverDictationRig, public testing::WithParamInterface<CrossingRow> {
 public:
  using ProgramDictationKeysRig::DictateOnce;
  using ProgramDictationKeysRig::dictationKey;
  using ProgramDictationKeysRig::PressKey;
  using ProgramDictationKeysRig::ReleaseKey;
  using ProgramDictationKeysRig::Remembered;
  using ProgramDictationKeysRig::Speak;
  using ProgramDictationKeysRig::spoken;
  using ProgramDictationKeysRig::StartRun;
  using ProgramDictationRig::FieldText;
  using ProgramDictationRig::Log;
  using ProgramDictationRig::Session;
  using State = DictationSession::State;

  void TearDown() override {
    ProgramHoverDictationRig::TearDown();
    QDir(AppFolders::InRoot(u"recordings"_s)).removeRecursively();  // a row's meeting, not the next row's history
    QFile::remove(AppFolders::InRoot(u"meetings.json"_s));
  }
  AppShell& Shell() { return *shell; }
  ShellFeatures& Features() { return features; }

  // The run stopped once the microphone has given what it was told to speak: a tapped run by its
  // key's second press, a hold by letting go.
  void FinishTheRun(bool tapped) {
    ASSERT_TRUE(EventsUntil([&] { return Session().ReceivedSamples() >= spoken; })) << Log().toStdString();
    EXPECT_EQ(Session().CurrentState(), State::Recording) << "the hover's window leaves the run recording";
    if (tapped) {
      driver.Chord({VK_LCONTROL, VK_LMENU, dictationKey});
    } else {
      ReleaseKey();
    }
    ASSERT_TRUE(EventsUntil([&] { return Session().CurrentState() == State::Idle && Remembered() == 1; })) << Log().toStdString();
  }
  // A text long enough that its translation is still running while the user goes on; its
  // sentences differ, so none was translated before.
  static QString LongText() {
    QStringList lines;
    for (int line = 1; line <= 20; ++line) lines << u"Доброго ранку, %1 друзі."_s.arg(line);
    return lines.join(u"\n\n"_s);
  }
  nlohmann::json MeetingRecord() const { return MeetingStore().Load(meeting).value_or(nlohmann::json::object()); }
  int MeetingLinesOf(const char* channel) const {
    const nlohmann::json lines = MeetingRecord().value("lines", nlohmann::json::array());
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const nlohmann::json& line) { return line.value("channel", "") == channel; }));
  }

  // The word look-up opened from the subtitles window's button; the subtitles then stopped (the
  // look-up stays) and the user clicks back into the dictation's field.
  void OpenTheLookUpFromTheSubtitles() {
    Shell().OnAction(u"subtitlesToggle"_s);
    const auto& subtitles = static_cast<const SubtitleControl&>(*features.Subtitles);
    ASSERT_TRUE(EventsUntil([&] { return subtitles.Window() != nullptr; })) << Log().toStdString();
    Click(subtitles.Window()->Element(u"Lookup"_s));
    lookup = features.Looks.WordLookup();
    ASSERT_NE(lookup, nullptr);
    Shell().OnAction(u"subtitlesToggle"_s);
    ASSERT_TRUE(EventsUntil([&] { return !subtitles.Exists() && Session().CurrentState() == State::Idle; })) << Log().toStdString();
    ASSERT_EQ(features.Looks.WordLookup(), lookup.data()) << "the look-up stays";
    ClickBackIntoTheField();
  }
  QString LookupOutput() const { return lookup->Element(u"Output"_s)->property("text").toString(); }
  // A word asked for in the look-up brought to the front, until its translation shows.
  void LookUpAWord() {
    const HWND window = NativeMethods::WindowHandleOf(lookup->Window());
    driver.Focus(window);
    ASSERT_EQ(NativeMethods::GetForegroundWindow(), window) << "the look-up in front of the run's window";
    lookup->Element(u"Input"_s)->setProperty("text", kWord);
    ASSERT_TRUE(EventsUntil([&] { return LookupOutput() == Translated(kWord); })) << LookupOutput().toStdString();
  }
  void ExpectTheWordLookedUp() {
    ASSERT_EQ(features.Looks.WordLookup(), lookup.data()) << "the look-up stays open";
    EXPECT_EQ(lookup->Element(u"Input"_s)->property("text").toString(), kWord) << "nothing typed into the look-up";
    EXPECT_EQ(LookupOutput(), Translated(kWord));
  }
  // A moment for the program to answer a key it should not take.
  static void Settle() { EventsFor(1500); }

  static inline const QString kWord = u"ранку"_s;
  QPointer<WordLookupWindow> lookup;
  QString shownWhileHeld;  // what the panel showed while the row's keys were held
  QString meeting;  // the record of a row's meeting
  QString typedBeforeTheReplacement;
  void ExpectThePanelToShowTheSentence() {
    EXPECT_EQ(Shown().toStdString(), Translated(sentence).toStdString()) << "the panel stays on " << hoverKeys.Original().toStdString();
  }
};

TEST_P(HoverAgainstDictations, TheDictationsWordsLandInItsFieldAndTheHoversWindowShowsItsOwn) {
  const NoWayOut offline;
  const CrossingRow& row = GetParam();
  driver.SetClipboardText(u"the user's own");
  ASSERT_NO_FATAL_FAILURE(row.play(*this));
  ASSERT_NO_FATAL_FAILURE(row.afterwards(*this));
  EXPECT_TRUE(EventsUntil([&] { return !HoverTranslating() && Session().CurrentState() == State::Idle; }));
  EXPECT_EQ(dictation->Failure(), QString()) << Log().toStdString();
  const QString last = Session().LastInserted().trimmed();
  if (row.typed > 0) {
    ASSERT_FALSE(last.isEmpty()) << Log().toStdString();
  }
  const QString sentenceText = QString::fromStdU16String(driver.FieldText(sentenceField));
  const QString own = QString::fromStdU16String(std::u16string(row.sentence));
  if (row.followed) {
    EXPECT_TRUE(sentenceText.startsWith(own)) << sentenceText.toStdString();
  } else {
    EXPECT_EQ(sentenceText, own) << "the sentence's field holds its own";
  }
  // The words in the order they were typed: the field's, then those that followed the focus.
  const QString words = FieldText() + (row.followed ? sentenceText.mid(own.size()) : QString());
  EXPECT_EQ(row.typed > 0 ? words.count(last) : words.trimmed().size(), row.typed) << words.toStdString();
  if (row.followed) {
    EXPECT_EQ(words.trimmed(), last) << "the two fields hold the run's words and nothing else";
  }
  EXPECT_TRUE(EventsUntil([&] { return driver.ClipboardText() == std::optional<std::u16string>(u"the user's own"); }))
      << "the clipboard is given back";
}

const CrossingRow kRows[] = {
    // Paste last from the tray after a dictation, the keys let go on the panel: the words go into
    // the focused field again and the panel stays on the sentence.
    {"PasteLastWhileThePanelShowsAfterADictation",
     [](auto& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.DictateOnce());
       ASSERT_NO_FATAL_FAILURE(rig.HoverOverTheSentence());
       ASSERT_NO_FATAL_FAILURE(rig.LetGoOnThePanel());
       rig.Shell().OnAction(u"pasteLast"_s);
       const QString last = rig.Session().LastInserted().trimmed();
       ASSERT_TRUE(EventsUntil([&] { return rig.FieldText().count(last) == 2; })) << rig.FieldText().toStdString() << rig.Log().toStdString();
     },
     [](auto& rig) { rig.ExpectThePanelToShowTheSentence(); }, 2},
    // A hold begun with the panel up, the pointer resting on it.
    {"AHeldDictationWhileThePanelShows",
     [](auto& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.HoverOverTheSentence());
       ASSERT_NO_FATAL_FAILURE(rig.LetGoOnThePanel());
       ASSERT_NO_FATAL_FAILURE(rig.StartRun(false));
       ASSERT_NO_FATAL_FAILURE(rig.FinishTheRun(false));
     },
     [](auto& rig) { rig.ExpectThePanelToShowTheSentence(); }},
    // A hold begun in the Notepad's field with the pinned window open: its words go there, not into
    // the pinned window.
    {"AHeldDictationWhileThePinnedWindowIsOpen",
     [](auto& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.PinTheSentence());
       ASSERT_NO_FATAL_FAILURE(rig.StartRun(false));
       ASSERT_NO_FATAL_FAILURE(rig.FinishTheRun(false));
     },
     [](auto& rig) { rig.ExpectThePinnedSentence(); }},
    // The hover keys held over the sentence while a tapped run types: both go on.
    {"TheHoverKeysWhileATappedRunTypes",
     [](auto& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.StartRun(true));
       ASSERT_NO_FATAL_FAILURE(rig.HoverOverTheSentence());
       rig.LetGoOfHoverKeys();
       ASSERT_NO_FATAL_FAILURE(rig.FinishTheRun(true));
     },
     [](auto& rig) { EXPECT_EQ(rig.Shown(), QString()) << "let go off the panel, it hides"; }},
    // The sentence selected and pinned, a tapped run begun back in the dictation's field, then the
    // pinned window's own text put in place of the sentence just as the run lets its next words go:
    // the replacement lands whole and leaves the focus in the sentence's field, and the run's words
    // from then on follow it there.
    {"ThePinnedWindowsReplacementWhileATappedRunTypes",
     [](auto& rig) {
       rig.SelectTheSentence();
       ASSERT_NO_FATAL_FAILURE(rig.PinTheSentence());
       ASSERT_NO_FATAL_FAILURE(rig.StartRun(true));
       const qsizetype typed = rig.Session().SecretaryText().size();
       ASSERT_TRUE(EventsUntil([&] { return rig.Session().SecretaryText().size() > typed; })) << rig.Log().toStdString();
       rig.typedBeforeTheReplacement = rig.FieldText();
       rig.pinned->Element(u"Original"_s)->setProperty("text", u"Доброго вечора."_s);
       Q_EMIT rig.pinned->ReplaceAsked();
       EXPECT_TRUE(EventsUntil([&] { return rig.Features().Looks.Pinned() == nullptr; })) << rig.Log().toStdString();
       ASSERT_NO_FATAL_FAILURE(rig.FinishTheRun(true));
     },
     [](auto& rig) { EXPECT_TRUE(rig.FieldText().startsWith(rig.typedBeforeTheReplacement)) << rig.FieldText().toStdString(); }, 1,
     u"Доброго вечора.", true},
    // Win added to a hold's Control and Alt over the sentence: with Control down these are not the
    // hover's keys alone, so no panel shows; the hold goes on.
    {"TheHoverKeysDuringAHeldDictation",
     [](auto& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.StartRun(false));
       rig.Desk().SetCursor(rig.kOnTheSentence);
       rig.Desk().Press(VK_LWIN);
       rig.Settle();
       rig.shownWhileHeld = rig.Shown();
       rig.Desk().Release(VK_LWIN);
       ASSERT_NO_FATAL_FAILURE(rig.FinishTheRun(false));
     },
     [](auto& rig) {
       EXPECT_EQ(rig.shownWhileHeld, QString());
       EXPECT_EQ(rig.Shown(), QString());
     }},
    // Paste last's keys (Ctrl+Alt+V) pressed under the hover keys held over the sentence after a
    // dictation: with Win down they are not paste last's keys and go to the application in front
    // (the desk's Notepad pastes its clipboard on any Control+V); the program types nothing, then
    // or once the keys are up. Back to Win+Alt alone, the keys show the sentence again.
    {"PasteLastFromItsKeyWhileTheHoverKeysAreHeld",
     [](auto& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.DictateOnce());
       ASSERT_NO_FATAL_FAILURE(rig.HoverOverTheSentence());
       rig.Desk().Chord({VK_LCONTROL, 'V'});
       rig.Settle();
       ASSERT_NO_FATAL_FAILURE(rig.LetGoOnThePanel());
       rig.Settle();
     },
     [](auto& rig) {
       EXPECT_EQ(rig.Session().InsertedCount(), 1) << "paste last did not run";
       rig.ExpectThePanelToShowTheSentence();
     }},
    // The look-up opened from the subtitles before, a word asked for there while a tapped run types,
    // then back into the run's field: the run keeps its words while its window is behind and types
    // them once the user is back; nothing goes into the look-up.
    {"TheWordLookUpDuringATappedRun",
     [](auto& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.OpenTheLookUpFromTheSubtitles());
       ASSERT_NO_FATAL_FAILURE(rig.StartRun(true));
       ASSERT_NO_FATAL_FAILURE(rig.LookUpAWord());
       rig.ClickBackIntoTheField();
       ASSERT_NO_FATAL_FAILURE(rig.FinishTheRun(true));
     },
     [](auto& rig) { rig.ExpectTheWordLookedUp(); }},
    // The hover keys held just after a hold was let go, while its words are still being
    // recognised and typed.
    {"TheHoverKeysWhileAHoldFinishes",
     [](auto& rig) {
       rig.Speak(2);
       rig.PressKey();
       ASSERT_TRUE(EventsUntil([&] { return rig.Session().ReceivedSamples() >= rig.spoken; })) << rig.Log().toStdString();
       rig.ReleaseKey();
       ASSERT_TRUE(EventsUntil([&] { return rig.Session().CurrentState() == DictationSession::State::Finishing; })) << rig.Log().toStdString();
       ASSERT_NO_FATAL_FAILURE(rig.HoverOverTheSentence());
       ASSERT_NO_FATAL_FAILURE(rig.LetGoOnThePanel());
       ASSERT_TRUE(EventsUntil([&] { return rig.Session().CurrentState() == DictationSession::State::Idle && rig.Remembered() == 1; }))
           << rig.Log().toStdString();
     },
     [](auto& rig) { rig.ExpectThePanelToShowTheSentence(); }},
    // The pinned window asked to translate a long text of its own just as a translated hold is let
    // go, so that both translations run at once: each shows its own.
    {"ATranslatedDictationWhileThePinnedWindowTranslates",
     [](auto& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.PinTheSentence());
       rig.dictationKey = 'T';
       ASSERT_NO_FATAL_FAILURE(rig.StartRun(false));
       ASSERT_TRUE(EventsUntil([&] { return rig.Session().ReceivedSamples() >= rig.spoken; })) << rig.Log().toStdString();
       rig.ReleaseKey();
       ASSERT_TRUE(EventsUntil([&] { return rig.Session().CurrentState() == DictationSession::State::Finishing; }))
           << rig.Log().toStdString();
       rig.pinned->Element(u"Original"_s)->setProperty("text", rig.LongText());
       Click(rig.pinned->Element(u"Retry"_s));
       ASSERT_TRUE(EventsUntil([&] { return rig.Session().CurrentState() == DictationSession::State::Idle && rig.Remembered() == 1; }))
           << rig.Log().toStdString();
     },
     [](auto& rig) {
       const auto [said, translated] = rig.NewestSaidAndTranslated();
       EXPECT_EQ(translated, rig.TranslatedDictation(said));
       EXPECT_TRUE(rig.FieldText().contains(translated.trimmed())) << rig.FieldText().toStdString();
       const QString pinnedTranslation = rig.Translated(rig.LongText());
       EXPECT_TRUE(EventsUntil([&] { return rig.pinned->TranslationText() == pinnedTranslation; }))
           << rig.pinned->TranslationText().toStdString();
       EXPECT_EQ(rig.pinned->OriginalText(), rig.LongText());
     }},
    // The hover keys during a meeting from the tray: the panel shows and the meeting goes on hearing
    // the microphone; nothing is typed.
    {"TheHoverKeysDuringAMeeting",
     [](auto& rig) {
       rig.Desk().SetDefault(rig.Desk().AddSpeakers(u"Speakers"));
       rig.Shell().OnAction(u"recordMeeting"_s);
       ASSERT_TRUE(rig.Features().Meetings->Running()) << rig.Log().toStdString();
       ASSERT_NO_FATAL_FAILURE(rig.HoverOverTheSentence());
       rig.Speak(2);
       rig.LetGoOfHoverKeys();
       ASSERT_TRUE(EventsUntil([&] { return rig.Session().ReceivedSamples() >= rig.spoken; })) << rig.Log().toStdString();
       EXPECT_TRUE(rig.Features().Meetings->Running()) << "the meeting goes on";
       EXPECT_EQ(rig.Session().CurrentState(), DictationSession::State::Recording);
       rig.meeting = std::static_pointer_cast<MeetingControl>(rig.Features().Meetings)->MeetingRecordId();
       rig.Shell().OnAction(u"recordMeeting"_s);
     },
     [](auto& rig) {
       ASSERT_TRUE(EventsUntil([&] { return rig.MeetingRecord().value("completion", "") == "completed"; })) << rig.Log().toStdString();
       EXPECT_GT(rig.MeetingLinesOf("me"), 0) << "what the microphone heard is in the meeting's record";
     },
     0},
};

INSTANTIATE_TEST_SUITE_P(Rows, HoverAgainstDictations, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<CrossingRow>& info) { return std::string(info.param.name); });

}  // namespace hover_against_dictations_test
