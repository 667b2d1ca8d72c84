// What the system does while the hover translation's windows are up, one row each: the program
// started as its start starts it, the hover keys (Win+Alt) held over a sentence in Notepad on the
// desk. Each row checks what the panel, the pinned window or the word look-up shows, that the
// sentence stays in its field unless the user's replacement went there, that the user's clipboard
// is given back unless the replacement was left there for pasting and said so, and that the hover
// keys translate the next text afterwards.
#include <gtest/gtest.h>

#include <functional>

#include "program_hover_rig.h"

namespace hover_against_the_system_test {

using namespace Qt::StringLiterals;

class HoverAgainstTheSystem;
using SystemStep = std::function<void(HoverAgainstTheSystem&)>;

struct SystemRow {
  const char* name;
  SystemStep before;  // what the user does up to the moment the system acts
  SystemStep during;  // what the system does then
  SystemStep shows;   // what the user sees afterwards, the hover keys let go by then
  const char16_t* field = nullptr;      // what the field holds at the end; the sentence when none
  const char16_t* clipboard = nullptr;  // what the clipboard holds at the end; the user's when none
};

void PrintTo(const SystemRow& row, std::ostream* out) { *out << row.name; }

constexpr std::u16string_view kUsersClipboard = u"the user's own";
constexpr std::u16string_view kRewritten = u"Доброго вечора.";

class HoverAgainstTheSystem : public ProgramHoverRig, public testing::WithParamInterface<SystemRow> {
 public:
  // The sentence pinned and rewritten in the pinned window, for its Replace.
  void PinAndRewrite() {
    pinned = PinTheSentence();
    ASSERT_NE(pinned, nullptr);
    pinned->Element(u"Original"_s)->setProperty("text", QString::fromStdU16String(std::u16string(kRewritten)));
  }
  void AskReplace() { Q_EMIT pinned->ReplaceAsked(); }
  QString Status() const { return pinned ? pinned->Element(u"Status"_s)->property("text").toString() : QString(); }
  // The replacement went to the field it was decided for and the window closed.
  void ExpectReplacedInTheSentencesField() {
    EXPECT_TRUE(EventsUntil([&] { return features.Looks.Pinned() == nullptr; })) << Status().toStdString() << Log().toStdString();
    ExpectNothingInTheOtherWindow();
  }
  void ExpectNothingInTheOtherWindow() {
    if (otherField != 0) {
      EXPECT_EQ(driver.FieldText(otherField), u"");
    }
  }
  // Nothing was replaced: the window stays and says the text is on the clipboard for pasting.
  void ExpectLeftForPasting() {
    ASSERT_TRUE(EventsUntil([&] { return !pinned || !Status().isEmpty(); })) << Log().toStdString();
    ASSERT_EQ(features.Looks.Pinned(), pinned.data()) << "the window stays";
    EXPECT_EQ(Status(), Text(u"hover.pinned.copiedPasteYourself"));
    ExpectNothingInTheOtherWindow();
  }
  void ExpectThePanelGone() { EXPECT_TRUE(EventsUntil([&] { return Shown().isEmpty(); })) << Shown().toStdString(); }

  // The pinned window's speech button over the translation, as the user clicks it.
  void ReadTheTranslationAloud() {
    if (!pinned) pinned = PinTheSentence();
    ASSERT_NE(pinned, nullptr);
    const std::size_t before = driver.SpokenTexts().size();
    Click(pinned->Element(u"TranslationSpeak"_s));
    ASSERT_EQ(driver.SpokenTexts().size(), before + 1) << Log().toStdString();
  }
  // The speech button is a toggle with no state of its own: a click while the voice still reads
  // stops it, so at most a second click reads the translation again.
  void ExpectTheSpeechButtonToReadAgain() {
    ASSERT_EQ(features.Looks.Pinned(), pinned.data()) << "the window stays";
    const std::size_t before = driver.SpokenTexts().size();
    for (int click = 0; click < 2 && driver.SpokenTexts().size() == before; ++click) Click(pinned->Element(u"TranslationSpeak"_s));
    const std::vector<desk::SpokenText> spoken = driver.SpokenTexts();
    ASSERT_EQ(spoken.size(), before + 1) << Log().toStdString();
    std::u16string read;
    for (const auto& piece : spoken.back().pieces) read += piece.second;
    EXPECT_EQ(QString::fromStdU16String(read).trimmed(), Translated(sentence));
  }

  // The long text asked in the word look-up, its answer still to come.
  void AskTheLookUpALongText() {
    WordLookupWindow* lookup = OpenLookup();
    ASSERT_NE(lookup, nullptr);
    lookup->Element(u"Input"_s)->setProperty("text", LongText());
    Click(lookup->Element(u"Refresh"_s));
    QCoreApplication::processEvents();  // the ask reaches the shell
  }
  // The long text's translation is shown, and the next word asked is answered.
  void ExpectTheLookUpToAnswerAndTranslateTheNext() {
    const QString translation = Translated(LongText());
    EXPECT_TRUE(EventsUntil([&] { return LookupOutput() == translation; })) << LookupOutput().toStdString() << Log().toStdString();
    features.Looks.WordLookup()->Element(u"Input"_s)->setProperty("text", u"ранку"_s);
    Click(features.Looks.WordLookup()->Element(u"Refresh"_s));
    const QString word = Translated(u"ранку"_s);
    EXPECT_TRUE(EventsUntil([&] { return LookupOutput() == word; })) << LookupOutput().toStdString();
  }
  // The long text pasted over the pinned window's original and retried, its translation under way
  // (or, on a busy machine, just done).
  void RetranslateALongTextInThePinnedWindow() {
    pinned = PinTheSentence();
    ASSERT_NE(pinned, nullptr);
    pinned->Element(u"Original"_s)->setProperty("text", LongText());
    Click(pinned->Element(u"Retry"_s));
  }
  void LockAndUnlock() {
    driver.LockSession();
    driver.UnlockSession();
  }
  void SleepAndWake() {
    driver.Suspend();
    driver.Resume();
  }
  void ExpectThePinnedWindowToShowTheLongTextsTranslation() {
    const QString translation = Translated(LongText());
    EXPECT_TRUE(EventsUntil([&] { return pinned && pinned->TranslationText() == translation; }))
        << (pinned ? pinned->TranslationText().toStdString() : "the window closed") << Log().toStdString();
    EXPECT_EQ(features.Looks.Pinned(), pinned.data()) << "the window stays";
  }

  QPointer<PinnedTranslationWindow> pinned;
  std::u16string headphones;
};

TEST_P(HoverAgainstTheSystem, TheWindowsSayWhatHappenedLoseNothingAndTheKeysTranslateTheNextText) {
  const SystemRow& row = GetParam();
  driver.SetClipboardText(std::u16string(kUsersClipboard));
  AddTheOtherText();
  ASSERT_NO_FATAL_FAILURE(row.before(*this));
  row.during(*this);
  ASSERT_NO_FATAL_FAILURE(row.shows(*this));
  QThreadPool::globalInstance()->waitForDone();
  EXPECT_EQ(driver.FieldText(field), std::u16string(row.field ? row.field : kSentence)) << Log().toStdString();
  EXPECT_EQ(driver.ClipboardText(), std::optional<std::u16string>(row.clipboard ? row.clipboard : kUsersClipboard));

  // The next text under the pointer is translated while the keys are held, and the panel goes as
  // they are let go away from it.
  driver.Focus(notepad.window);
  ASSERT_NO_FATAL_FAILURE(HoverOver(kOnTheOther, other));
  driver.SetCursor({990, 590});
  LetGoOfHoverKeys();
  ExpectThePanelGone();
}

const SystemRow kRows[] = {
    {"AnotherWindowInFrontWhileThePanelShows", [](auto& rig) { rig.HoverOver(rig.kOnTheSentence, rig.sentence); },
     [](auto& rig) { rig.BringAnotherWindowForward(); },
     [](auto& rig) {
       EXPECT_EQ(rig.Shown(), rig.Translated(rig.sentence)) << "the panel stays above the window come forward";
       rig.LetGoOfHoverKeys();
       rig.ExpectThePanelGone();
     }},
    {"AnotherWindowInFrontWhenReplaceIsAsked", [](auto& rig) { rig.PinAndRewrite(); },
     [](auto& rig) {
       rig.BringAnotherWindowForward();
       rig.AskReplace();
     },
     [](auto& rig) { rig.ExpectReplacedInTheSentencesField(); }, kRewritten.data()},
    // The sentence's window cannot come back to the front: nothing is typed anywhere, and the text
    // is left on the clipboard, as the window says.
    {"TheSentencesWindowKeptFromTheFrontWhenReplaceIsAsked", [](auto& rig) { rig.PinAndRewrite(); },
     [](auto& rig) {
       rig.BringAnotherWindowForward();
       rig.KeepTheSentencesWindowFromTheFront();
       rig.AskReplace();
     },
     [](auto& rig) { rig.ExpectLeftForPasting(); }, nullptr, kRewritten.data()},
    // The window the replacement was decided for is gone, though the same sentence is in front
    // again: nothing is typed, and the text is left on the clipboard, as the window says.
    {"TheSentencesApplicationClosedAndStartedAgainBeforeReplace", [](auto& rig) { rig.PinAndRewrite(); },
     [](auto& rig) {
       rig.ReopenTheSentence();
       rig.AskReplace();
     },
     [](auto& rig) { rig.ExpectLeftForPasting(); }, nullptr, kRewritten.data()},
    // Another program holds the clipboard a moment as Replace is asked: the replacement waits for
    // it, and gives the user's clipboard back.
    {"TheClipboardHeldAMomentWhenReplaceIsAsked", [](auto& rig) { rig.PinAndRewrite(); },
     [](auto& rig) {
       rig.Desk().HoldClipboard(300);
       rig.AskReplace();
     },
     [](auto& rig) { rig.ExpectReplacedInTheSentencesField(); }, kRewritten.data()},
    // Let go on the secure desktop: the panel stays until the keys are held again.
    {"TheHoverKeysReleaseNeverHeard", [](auto& rig) { rig.HoverOver(rig.kOnTheSentence, rig.sentence); },
     [](auto& rig) { rig.LetGoOfHoverKeys(true); },
     [](auto& rig) { EXPECT_EQ(rig.Shown(), rig.Translated(rig.sentence)); }},
    // Win+L with the keys held: they are let go on the secure desktop; back at the desk, the
    // panel is gone.
    {"TheSessionLockedAndUnlockedWhileThePanelShows", [](auto& rig) { rig.HoverOver(rig.kOnTheSentence, rig.sentence); },
     [](auto& rig) {
       rig.Desk().LockSession();
       rig.LetGoOfHoverKeys(true);
       rig.Desk().UnlockSession();
     },
     [](auto& rig) { rig.ExpectThePanelGone(); }},
    {"SleepAndWakeWhileThePanelShows", [](auto& rig) { rig.HoverOver(rig.kOnTheSentence, rig.sentence); },
     [](auto& rig) {
       rig.Desk().Suspend();
       rig.Desk().Resume();
     },
     [](auto& rig) {
       rig.ExpectThePanelGone();
       rig.LetGoOfHoverKeys();
     }},
    // Asleep before the translation came: waking ends the hold the program had heard, the
    // translation is shown all the same, and stays once the keys are let go, as one the menu asked
    // for does, until it is closed or the next hover.
    {"SleepAndWakeWhileTheTranslationRuns",
     [](auto& rig) {
       rig.Desk().SetCursor(rig.kOnTheSentence);
       rig.HoldHoverKeys();
       ASSERT_TRUE(EventsUntil([&] { return rig.Translating(); }));
     },
     [](auto& rig) {
       rig.Desk().Suspend();
       rig.Desk().Resume();
     },
     [](auto& rig) {
       EXPECT_TRUE(EventsUntil([&] { return rig.Shown() == rig.Translated(rig.sentence); })) << rig.Log().toStdString();
       rig.LetGoOfHoverKeys();
       EXPECT_EQ(rig.Shown(), rig.Translated(rig.sentence));
     }},
    // The voice reads on as the system's output moves to other speakers; the speech button, which
    // shows no state, reads the translation again.
    {"TheOutputDeviceChangedWhileThePinnedWindowReadsAloud", [](auto& rig) { rig.ReadTheTranslationAloud(); },
     [](auto& rig) { rig.Desk().SetDefault(rig.Desk().AddSpeakers(u"Headphones")); },
     [](auto& rig) { rig.ExpectTheSpeechButtonToReadAgain(); }},
    {"TheOutputDeviceRemovedWhileThePinnedWindowReadsAloud",
     [](auto& rig) {
       rig.headphones = rig.Desk().AddSpeakers(u"Headphones");
       rig.Desk().SetDefault(rig.headphones);
       rig.ReadTheTranslationAloud();
     },
     [](auto& rig) { rig.Desk().RemoveEndpoint(rig.headphones); },
     [](auto& rig) { rig.ExpectTheSpeechButtonToReadAgain(); }},
    {"TheSessionLockedAndUnlockedWhileTheLookUpTranslates", [](auto& rig) { rig.AskTheLookUpALongText(); },
     [](auto& rig) { rig.LockAndUnlock(); },
     [](auto& rig) { rig.ExpectTheLookUpToAnswerAndTranslateTheNext(); }},
    {"SleepAndWakeWhileTheLookUpTranslates", [](auto& rig) { rig.AskTheLookUpALongText(); },
     [](auto& rig) { rig.SleepAndWake(); },
     [](auto& rig) { rig.ExpectTheLookUpToAnswerAndTranslateTheNext(); }},
    {"TheSessionLockedAndUnlockedWhileThePinnedWindowTranslates", [](auto& rig) { rig.RetranslateALongTextInThePinnedWindow(); },
     [](auto& rig) { rig.LockAndUnlock(); },
     [](auto& rig) { rig.ExpectThePinnedWindowToShowTheLongTextsTranslation(); }},
    {"SleepAndWakeWhileThePinnedWindowTranslates", [](auto& rig) { rig.RetranslateALongTextInThePinnedWindow(); },
     [](auto& rig) { rig.SleepAndWake(); },
     [](auto& rig) { rig.ExpectThePinnedWindowToShowTheLongTextsTranslation(); }},
};

INSTANTIATE_TEST_SUITE_P(Rows, HoverAgainstTheSystem, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<SystemRow>& info) { return std::string(info.param.name); });

}  // namespace hover_against_the_system_test
