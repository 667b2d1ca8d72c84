// Another feature asked for while a window of the hover translation is up, one row each: the
// program started as its start starts it, the hover keys (Win+Alt) held over a sentence in Notepad
// on the desk. Each row checks what the hover panel, the pinned window or the word look-up shows
// and what became of the other feature, that the sentence stays in its field unless the user's
// replacement went there, and that the user's clipboard is given back.
#include <gtest/gtest.h>

#include <QtCore/QJsonDocument>

#include <functional>

#include "Hud/DictationHudView.h"
#include "Hud/DictationHudWindow.h"
#include "History/HistoryWindow.h"
#include "program_hover_rig.h"

namespace hover_against_features_test {

using namespace Qt::StringLiterals;

class HoverAgainstFeatures;
using FeatureStep = std::function<void(HoverAgainstFeatures&)>;

struct FeatureRow {
  const char* name;
  bool pinned;            // the pinned window open on the sentence first; else the panel shows it
  FeatureStep start;      // the other feature asked for then
  FeatureStep afterwards; // what both show once it has had its turn
  const char16_t* field = nullptr;  // what the field holds at the end; the sentence when none
};

void PrintTo(const FeatureRow& row, std::ostream* out) { *out << row.name; }

constexpr std::u16string_view kRewritten = u"Доброго вечора.";
const QString kRepaired = QStringLiteral("привет ");

class HoverAgainstFeatures : public ProgramHoverRig, public testing::WithParamInterface<FeatureRow> {
 public:
  QPointer<PinnedTranslationWindow> pinned;
  std::int64_t shownRun = 0;  // the number of the run the panel showed first
  desk::u32 typedField = 0;

  QString HudStatus() const {
    DictationHudWindow* hud = features.Looks.Hud();
    return hud ? hud->View().Element(u"Status"_s)->property("text").toString() : QString();
  }
  // "привет " typed on the English layout into an empty field of the sentence's Notepad, which the
  // smart keyboard repairs.
  void TypeInTheWrongLayout() {
    typedField = driver.AddField(notepad.window, {});
    driver.SetAppLayout(notepad.window, 0x04090409);
    for (const UINT key : {UINT('G'), UINT('H'), UINT('B'), UINT('D'), UINT('T'), UINT('N'), UINT(VK_SPACE)}) driver.Tap(key);
  }
  QString Typed() { return QString::fromStdU16String(driver.FieldText(typedField)); }
  // The pinned window still shows the sentence and its translation.
  void ExpectThePinnedSentence() {
    ASSERT_EQ(features.Looks.Pinned(), pinned.data()) << "the pinned window stays";
    EXPECT_EQ(pinned->OriginalText(), sentence);
    EXPECT_TRUE(EventsUntil([&] { return pinned->TranslationText() == Translated(sentence); })) << pinned->TranslationText().toStdString();
  }
  // The rewritten sentence replaces the one in the field, and the window closes.
  void ReplaceWithTheRewrittenSentence() {
    pinned->Element(u"Original"_s)->setProperty("text", QString::fromStdU16String(std::u16string(kRewritten)));
    Q_EMIT pinned->ReplaceAsked();
    EXPECT_TRUE(EventsUntil([&] { return features.Looks.Pinned() == nullptr; }))
        << pinned->Element(u"Status"_s)->property("text").toString().toStdString() << Log().toStdString();
  }
};

TEST_P(HoverAgainstFeatures, BothFeaturesShowWhatTheyShouldAndTheSentenceStays) {
  const FeatureRow& row = GetParam();
  driver.SetClipboardText(u"the user's own");
  AddTheOtherText();
  if (row.pinned) {
    pinned = PinTheSentence();
    ASSERT_NE(pinned, nullptr);
  } else {
    ASSERT_NO_FATAL_FAILURE(HoverOver(kOnTheSentence, sentence));
    shownRun = features.Looks.Hover()->LastSequence;
  }
  ASSERT_NO_FATAL_FAILURE(row.start(*this));
  ASSERT_NO_FATAL_FAILURE(row.afterwards(*this));
  EXPECT_TRUE(EventsUntil([&] { return !Translating(); }));
  QThreadPool::globalInstance()->waitForDone();
  EXPECT_EQ(driver.FieldText(field), std::u16string(row.field ? row.field : kSentence)) << Log().toStdString();
  EXPECT_EQ(driver.ClipboardText(), std::optional<std::u16string>(u"the user's own")) << "the clipboard is given back";
}

const FeatureRow kRows[] = {
    // The pinned window follows the next hover of another text.
    {"TheHoverKeysOverAnotherTextWhileThePinnedWindowIsOpen", true,
     [](auto& rig) { rig.HoverOver(rig.kOnTheOther, rig.other); },
     [](auto& rig) {
       ASSERT_EQ(rig.Features().Looks.Pinned(), rig.pinned.data());
       EXPECT_EQ(rig.pinned->OriginalText(), rig.other);
       EXPECT_EQ(rig.pinned->TranslationText(), rig.Translated(rig.other));
       rig.LetGoOfHoverKeys();
     }},
    // A long text pasted over the original and retried, the look-up asked meanwhile (on a busy
    // machine the retry may have answered already): both answer, each its own text.
    {"TheLookUpOpenedWhileThePinnedWindowTranslates", true,
     [](auto& rig) {
       rig.pinned->Element(u"Original"_s)->setProperty("text", rig.LongText());
       Click(rig.pinned->Element(u"Retry"_s));
       WordLookupWindow* lookup = rig.OpenLookup();
       ASSERT_NE(lookup, nullptr);
       lookup->Element(u"Input"_s)->setProperty("text", u"ранку"_s);
     },
     [](auto& rig) {
       EXPECT_TRUE(EventsUntil([&] { return rig.LookupOutput() == rig.Translated(u"ранку"_s); })) << rig.LookupOutput().toStdString();
       const QString translation = rig.Translated(rig.LongText());
       EXPECT_TRUE(EventsUntil([&] { return rig.pinned->TranslationText() == translation; })) << rig.pinned->TranslationText().toStdString();
       EXPECT_EQ(rig.pinned->OriginalText(), rig.LongText());
     }},
    // The history comes in front; the pinned window's replacement still goes to the sentence's field.
    {"TheHistoryOpenedWhileThePinnedWindowIsOpen", true,
     [](auto& rig) { rig.Shell().OnAction(u"recentTranscriptions"_s); },
     [](auto& rig) {
       ASSERT_NE(rig.Features().Looks.History(), nullptr);
       rig.ExpectThePinnedSentence();
       rig.ReplaceWithTheRewrittenSentence();
       EXPECT_NE(rig.Features().Looks.History(), nullptr) << "the history stays open";
     },
     kRewritten.data()},
    // With no dictation yet there is nothing to paste, and the HUD says so; the panel stays.
    {"PasteLastWhileThePanelShows", false, [](auto& rig) { rig.Shell().OnAction(u"pasteLast"_s); },
     [](auto& rig) {
       EXPECT_TRUE(EventsUntil([&] { return rig.HudStatus() == rig.Text(u"hud.nothingToPaste"); })) << rig.HudStatus().toStdString();
       EXPECT_EQ(rig.Shown(), rig.Translated(rig.sentence));
       rig.LetGoOfHoverKeys();
     }},
    // A word just repaired by the smart keyboard, then the hover keys over the other text: the
    // repair stays, the panel follows.
    {"TheHoverKeysJustAfterASmartKeyboardRepair", false,
     [](auto& rig) {
       rig.LetGoOnThePanel();
       rig.TypeInTheWrongLayout();
       ASSERT_TRUE(EventsUntil([&] { return rig.Typed() == kRepaired; })) << rig.Typed().toStdString() << rig.Log().toStdString();
       rig.HoverOver(rig.kOnTheOther, rig.other);
     },
     [](auto& rig) {
       EXPECT_EQ(rig.Typed(), kRepaired);
       rig.LetGoOfHoverKeys();
     }},
    // The hover keys pressed while the repair of a word is pending: the smart keyboard types no
    // edit under held modifiers, so the word is repaired before they went down or, once they have
    // been held too long, left as typed and the log says why; never half repaired.
    {"TheHoverKeysWhileASmartKeyboardRepairIsPending", false,
     [](auto& rig) {
       rig.LetGoOnThePanel();
       rig.TypeInTheWrongLayout();
       rig.HoverOver(rig.kOnTheOther, rig.other);
     },
     [](auto& rig) {
       const QString given = u"Smart Keyboard: правка не сделана — модификаторы не отпущены"_s;
       ASSERT_TRUE(EventsUntil([&] { return rig.Typed() == kRepaired || rig.Log().contains(given); })) << rig.Typed().toStdString();
       if (rig.Typed() != kRepaired) {
         EXPECT_EQ(rig.Typed(), u"ghbdtn "_s) << rig.Log().toStdString();
       }
       EXPECT_EQ(rig.Shown(), rig.Translated(rig.other));
       rig.LetGoOfHoverKeys();
     }},
    // Asked again twice in a row: the second ask, while the first still translates, is dropped, and
    // the panel shows the one translation.
    {"ThePanelsTranslationAskedAgainWhileItTranslates", false,
     [](auto& rig) {
       rig.LetGoOnThePanel();
       Click(rig.Panel()->Element(u"Refresh"_s));
       ASSERT_TRUE(EventsUntil([&] { return rig.Translating(); }));
       Click(rig.Panel()->Element(u"Refresh"_s));
     },
     [](auto& rig) {
       ASSERT_TRUE(EventsUntil([&] { return !rig.Translating(); }));
       EXPECT_EQ(rig.Features().Looks.Hover()->LastSequence, rig.shownRun + 1) << "one run more, not two";
       EXPECT_EQ(rig.Shown(), rig.Translated(rig.sentence));
     }},
};

INSTANTIATE_TEST_SUITE_P(Rows, HoverAgainstFeatures, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<FeatureRow>& info) { return std::string(info.param.name); });

}  // namespace hover_against_features_test
