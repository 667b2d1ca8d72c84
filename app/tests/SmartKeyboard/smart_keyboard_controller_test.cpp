// The smart keyboard end to end on the desk: the user types into a fake application, the
// controller repairs what was typed in the wrong layout.
#include <gtest/gtest.h>

#include <QtCore/QFile>

#include <future>
#include <mutex>
#include <tuple>

#include "Foundation/AppLog.h"
#include "SmartKeyboard/smart_keyboard_test.h"

namespace {

// The keys of "ghbdtn" spell "привет" on the Russian layout. A repair changes both the text and
// the window's layout, so its undo has to bring back both.
TEST_F(SmartKeyboardTest, AWordTypedOnTheEnglishLayoutBecomesRussianAndTheLayoutSwitches) {
  driver.UseManualClock();  // the two Shift taps of the undo are always close enough
  const auto field = Open(driver.Notepad(), kEnglish);
  TypeAndSettle("GHBDTN ");
  EXPECT_EQ(driver.FieldText(field), u"привет ");
  EXPECT_EQ(driver.AppLayout(window), kRussian);

  DoubleTapShift();
  EXPECT_EQ(driver.FieldText(field), u"ghbdtn ");
  EXPECT_EQ(driver.AppLayout(window), kEnglish);
  // The second double tap finds nothing left to undo. It must neither repeat the repair nor touch
  // the text.
  DoubleTapShift();  // one undo per repair
  EXPECT_EQ(driver.FieldText(field), u"ghbdtn ");
}

// With the setting off the key passes through and the word stays. With it on, the expected text
// still ends in the line break or tab, so the repair has to put that character back behind the new
// word.
TEST_F(SmartKeyboardTest, EnterAndTabEndAWordOnlyWhenTheSettingSaysSo) {
  const struct {
    const char* name;
    UINT key;
    std::u16string typed;
    std::u16string repaired;
  } cases[] = {
      {"Enter", VK_RETURN, u"ghbdtn\n", u"привет\n"},
      {"Tab", VK_TAB, u"ghbdtn\t", u"привет\t"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rig->store.Save(QStringLiteral(R"({"onEnterTab": false})"));
    auto field = Open(driver.Notepad(), kEnglish);
    TypeKeys("GHBDTN");
    driver.Tap(c.key);
    rig->Settle(driver);
    EXPECT_EQ(driver.FieldText(field), c.typed);

    rig->store.Save(QStringLiteral(R"({"onEnterTab": true})"));
    // The second half starts in a field of its own, on the English layout, so the unrepaired word
    // from the first half cannot influence it.
    field = Open(driver.Notepad(), kEnglish);
    TypeKeys("GHBDTN");
    driver.Tap(c.key);
    rig->Settle(driver);
    EXPECT_EQ(driver.FieldText(field), c.repaired);
    EXPECT_EQ(driver.AppLayout(window), kRussian);
    rig->controller->RequestUndo();
    rig->Settle(driver);
    // The undo also keeps the character that ended the word: "привет\n" becomes "ghbdtn\n" again.
    EXPECT_EQ(driver.FieldText(field), c.typed);
  }
}

// Checks the same rule for the two other kinds of repair. "brb" is expanded before Enter and
// "hlep" is corrected before Tab, while the words in front of them stay as they are.
TEST_F(SmartKeyboardTest, TransformationsAndTypoRepairsRetypeTheEnterOrTabThatEndedTheWord) {
  rig->store.Save(QStringLiteral(R"({"onEnterTab": true, "transformations": [{"from": "brb", "to": "be right back"}]})"));
  rig->Settle(driver);
  const auto field = Open(driver.Notepad(), kEnglish);
  TypeKeys("SO BRB");
  driver.Tap(VK_RETURN);
  rig->Settle(driver);
  EXPECT_EQ(driver.FieldText(field), u"so be right back\n");
  TypeKeys("I SAID HLEP");
  driver.Tap(VK_TAB);
  rig->Settle(driver);
  EXPECT_EQ(driver.FieldText(field), u"so be right back\ni said help\t");
}

// Enter may have sent a form and Tab moved the focus on: the word is repaired only where the field
// shows it was typed.
TEST_F(SmartKeyboardTest, AWordEndedByEnterIsLeftAloneWhereTheFieldCannotConfirmIt) {
  rig->store.Save(QStringLiteral(R"({"onEnterTab": true})"));
  const auto blind = Open(driver.Notepad(), kEnglish);
  // Without UI Automation the field's text cannot be read, so nothing shows that the word and its
  // line break are still there.
  driver.WithoutUia(window);
  TypeKeys("GHBDTN");
  driver.Tap(VK_RETURN);
  rig->Settle(driver);
  EXPECT_EQ(driver.FieldText(blind), u"ghbdtn\n");

  desk::FieldSpec terminal;
  terminal.className = u"xterm-helper-textarea";
  // The second way to be unreadable: an element is there, but it offers no text pattern. The
  // outcome has to be the same.
  terminal.textPattern = false;
  const auto shell = Open(driver.LaunchApp({u"C:\\Apps\\Code.exe", u"bash - Code", u"Chrome_WidgetWin_1"}), kEnglish, terminal);
  TypeKeys("GHBDTN");
  driver.Tap(VK_RETURN);
  rig->Settle(driver);
  EXPECT_EQ(driver.FieldText(shell), u"ghbdtn\n");
}

// Asks the controller directly, without the Shift taps, and expects the same text back.
TEST_F(SmartKeyboardTest, TheUndoRequestBringsBackWhatWasTyped) {
  const auto field = Open(driver.Notepad(), kEnglish);
  TypeAndSettle("GHBDTN ");
  rig->controller->RequestUndo();
  rig->Settle(driver);
  EXPECT_EQ(driver.FieldText(field), u"ghbdtn ");
}

// Three spaces are the most the core lets an undo take along; a letter in a field that cannot be
// read back would have been deleted by it.
TEST_F(SmartKeyboardTest, AnUndoTakesAlongAFewSpacesTypedBehindTheRepairAndNothingElse) {
  // Each row holds the keys typed after the repair, whether the field can be read, and the text
  // after the undo. The repair's own space comes on top: two more make three behind "ghbdtn". Four
  // more exceed the limit, so "привет" stays with five.
  const std::tuple<const char*, bool, std::u16string> cases[] = {
      {"  ", true, u"ghbdtn   "},
      {"   ", true, u"ghbdtn    "},
      {"    ", true, u"привет     "},
      {"K", false, u"привет л"},
  };
  for (const auto& [after, readable, text] : cases) {
    SCOPED_TRACE(after);
    const auto field = Open(driver.Notepad(), kEnglish);
    if (!readable) driver.WithoutUia(window);
    TypeAndSettle("GHBDTN ");
    // Sent only once the repair has settled, so these keys come behind the repaired word and are
    // not part of the typing that led to it.
    TypeAndSettle(after);
    rig->controller->RequestUndo();
    rig->Settle(driver);
    EXPECT_EQ(driver.FieldText(field), text);
  }
}

// Nothing is repaired when the word already makes sense on the active layout, and the layout must
// not move either.
TEST_F(SmartKeyboardTest, WordsCorrectInTheirLayoutStay) {
  const struct {
    const char* name;
    std::int64_t layout;
    const char* keys;
    std::u16string text;
  } cases[] = {
      {"English on the English layout", kEnglish, "HELLO WORLD ", u"hello world "},
      {"Russian on the Russian layout", kRussian, "GHBDTN VBH ", u"привет мир "},
      {"Ukrainian on the Ukrainian layout", kUkrainian, "LJ,HBQ ", u"добрий "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto field = Open(driver.Notepad(), c.layout);
    TypeAndSettle(c.keys);
    EXPECT_EQ(driver.FieldText(field), c.text);
    EXPECT_EQ(driver.AppLayout(window), c.layout);
  }
}

// These keys give the same letters on the Russian layout, so the letters alone cannot tell the two
// apart. The word has to be recognised as Ukrainian for the window to end up on that layout.
TEST_F(SmartKeyboardTest, UkrainianIsRepairedAsRussianIs) {
  const auto field = Open(driver.Notepad(), kEnglish);
  TypeAndSettle("LJ,HBQ ");  // "добрий" on the Ukrainian keys
  EXPECT_EQ(driver.FieldText(field), u"добрий ");
  EXPECT_EQ(driver.AppLayout(window), kUkrainian);
}

// "мама" reads alike on the Russian and the Ukrainian keys: a word or a selection typed on the
// English layout goes to the Cyrillic layout the user last typed on, Russian before any.
TEST_F(SmartKeyboardTest, TextAlikeInBothCyrillicLayoutsGoesToTheOneLastTypedOn) {
  // The first value is the layout typed on beforehand, the second the one expected. The row
  // without earlier typing has to come first: all rows share one controller, and later rows leave
  // it with a Cyrillic layout last typed on.
  const std::pair<std::optional<std::int64_t>, std::int64_t> cases[] = {
      {std::nullopt, kRussian}, {kUkrainian, kUkrainian}, {kRussian, kRussian}};
  for (const auto& [typedOn, expected] : cases) {
    SCOPED_TRACE(expected == kUkrainian ? "Ukrainian" : "Russian");
    const auto field = Open(driver.Notepad(), typedOn.value_or(kEnglish));
    // Typing a correct word on the Cyrillic layout is what makes it the last one typed on.
    // Switching back to English on the next line must not erase that.
    if (typedOn) TypeAndSettle("VFVF ");
    driver.SetAppLayout(window, kEnglish);
    rig->Settle(driver);
    TypeAndSettle("VFVF ");
    EXPECT_EQ(driver.FieldText(field), typedOn ? u"мама мама " : u"мама ");
    EXPECT_EQ(driver.AppLayout(window), expected);

    // The repair above left the window on a Cyrillic layout, so English is set again before the
    // selection is tried. The conversion must choose by the same rule as the repair.
    driver.SetAppLayout(window, kEnglish);
    ConvertAll(field, u"vfvf");
    EXPECT_EQ(driver.FieldText(field), u"мама");
    EXPECT_EQ(driver.AppLayout(window), expected);
  }
}

TEST_F(SmartKeyboardTest, EnglishTypedOnTheRussianLayoutIsRepaired) {
  const auto field = Open(driver.Notepad(), kRussian);
  TypeAndSettle("HELLO ");
  EXPECT_EQ(driver.FieldText(field), u"hello ");
  EXPECT_EQ(driver.AppLayout(window), kEnglish);
}

// A conversion on request also moves the window to the layout of the new text, so the user can
// type on in that language.
TEST_F(SmartKeyboardTest, TheSelectedTextIsConverted) {
  const auto field = Open(driver.Notepad(), kEnglish);
  ConvertAll(field, u"ghbdtn");
  EXPECT_EQ(driver.FieldText(field), u"привет");
  EXPECT_EQ(driver.AppLayout(window), kRussian);
}

TEST_F(SmartKeyboardTest, ATerminalIsRepairedByKeystrokesAlone) {
  desk::FieldSpec terminal;  // an editor's built-in terminal: its text cannot be read back
  terminal.className = u"xterm-helper-textarea";
  terminal.textPattern = false;
  const auto editor = driver.LaunchApp({u"C:\\Apps\\Code.exe", u"bash - Code", u"Chrome_WidgetWin_1"});
  const auto field = Open(editor, kEnglish, terminal);
  // The word ends with a space here, and that is enough to repair it unread. The same kind of
  // field is left alone when Enter ends the word.
  TypeAndSettle("GHBDTN ");
  EXPECT_EQ(driver.FieldText(field), u"привет ");
}

TEST_F(SmartKeyboardTest, TheApplicationsLeftAloneByDefaultAreLeftAlone) {
  const auto field = Open(driver.Terminal(), kEnglish);  // Windows Terminal is on the default list
  TypeAndSettle("GHBDTN ");
  EXPECT_EQ(driver.FieldText(field), u"ghbdtn ");
}

// Only the space comes from the user. The inserted letters must not count as a typed word, or the
// program would go on to repair its own output.
TEST_F(SmartKeyboardTest, TheProgramsOwnInsertionsAreNotRepaired) {
  const auto field = Open(driver.Notepad(), kEnglish);
  SmartKeyboardKeystrokes::PostUnicode(QStringLiteral("ghbdtn"));
  driver.Tap(VK_SPACE);  // the user's space after the program's text
  rig->Settle(driver);
  EXPECT_EQ(driver.FieldText(field), u"ghbdtn ");
}

// Whatever goes wrong around a word, the user's text is either repaired whole or left as typed.
TEST_F(SmartKeyboardTest, KeysFasterThanTheControllerLeaveTheTextAsTyped) {
  const auto field = Open(driver.Notepad(), kEnglish);
  std::promise<void> release;
  // The task blocks the controller's queue until the promise is fulfilled. A shared future can be
  // copied, so the lambda holding it can be copied too.
  rig->events.Post([held = release.get_future().share()] { held.wait(); });  // the controller is busy
  // The K lands before the controller has looked at the finished word. By then the caret is no
  // longer right behind it, and a late replacement would hit the wrong characters.
  TypeKeys("GHBDTN K");
  // Has to come before Settle, since the queue cannot run empty while its task still waits.
  release.set_value();
  rig->Settle(driver);
  EXPECT_EQ(driver.FieldText(field), u"ghbdtn k");
}

// The two halves would make "ghbdtn" if they were joined. Each field keeps its own part, so keys
// collected in one window are never used to replace text in another.
TEST_F(SmartKeyboardTest, AFocusChangeMidWordStartsANewWord) {
  const auto first = Open(driver.Notepad(), kEnglish);
  TypeAndSettle("GHB");
  const auto second = Open(driver.Notepad(), kEnglish);
  TypeAndSettle("DTN ");
  EXPECT_EQ(driver.FieldText(first), u"ghb");
  EXPECT_EQ(driver.FieldText(second), u"dtn ");
}

TEST_F(SmartKeyboardTest, AFieldWithoutUiAutomationIsRepairedByKeystrokes) {
  const auto field = Open(driver.Notepad(), kEnglish);
  driver.WithoutUia(window);
  // Being unreadable does not prevent a repair by itself: after a space the word is replaced by
  // keystrokes, whereas after Enter it would stay.
  TypeAndSettle("GHBDTN ");
  EXPECT_EQ(driver.FieldText(field), u"привет ");
}

TEST_F(SmartKeyboardTest, AWordTypedAfterTheFieldChangedIsNotReplacedBlindly) {
  const auto field = Open(driver.Notepad(), kEnglish);
  TypeKeys("GHBDTN");
  // Lets the controller take in all six keys first, so it knows the word before the text changes
  // under it.
  rig->Settle(driver);
  driver.SetFieldText(field, u"changed behind our back");  // the caret is no longer after the word
  // The space ends a word that the field no longer contains. The readable text disagrees with the
  // keys, so nothing is deleted or typed.
  TypeAndSettle(" ");
  EXPECT_EQ(driver.FieldText(field), u"changed behind our back ");
}

TEST_F(SmartKeyboardTest, AnElevatedWindowIsLeftAlone) {
  const auto app = driver.LaunchApp({u"C:\\Windows\\System32\\notepad.exe", u"Administrator: Notepad", u"Notepad", 0, 0x3000});
  const auto field = Open(app, kEnglish);
  TypeAndSettle("GHBDTN ");
  EXPECT_EQ(driver.FieldText(field), u"ghbdtn ");
  EXPECT_EQ(driver.AppLayout(window), kEnglish);
}

TEST_F(SmartKeyboardTest, NothingIsTypedIntoTheCompositionOfAnOpenChineseInputMethod) {
  // The controller is torn down and built again around the installation, so the new one starts
  // with the Chinese layout already present.
  rig.reset();
  driver.InstallLayout(desk::kZhCn);
  rig = std::make_unique<SmartKeyboardRig>(profile.path());
  rig->store.Save(QStringLiteral(R"({"transformations": [{"from": "brb", "to": "be right back"}]})"));
  rig->Settle(driver);
  const auto field = Open(driver.Notepad(), desk::kZhCn);
  // While the input method is open the keys belong to its composition, and "brb" stays. Once it is
  // closed, the same word in the same field is expanded, which shows that the open state made the
  // difference and not the layout.
  driver.SetImeOpen(window, true);
  TypeAndSettle("SO BRB ");
  EXPECT_EQ(driver.FieldText(field), u"so brb ");
  driver.SetImeOpen(window, false);
  TypeAndSettle("BRB ");
  EXPECT_EQ(driver.FieldText(field), u"so brb be right back ");
}

TEST_F(SmartKeyboardTest, TheTextOfASearchOrAddressBarIsNotReadForRepairs) {
  rig->store.Save(QStringLiteral(R"({"transformations": [{"from": "brb", "to": "be right back"}]})"));
  rig->Settle(driver);
  desk::FieldSpec addressBar;
  // The class name alone marks the field as an address bar; the application is the ordinary
  // Notepad of the other tests. Even a transformation the user set up is not made there.
  addressBar.className = u"OmniboxViewViews";
  const auto field = Open(driver.Notepad(), kEnglish, addressBar);
  TypeAndSettle("SO BRB ");
  EXPECT_EQ(driver.FieldText(field), u"so brb ");
}

TEST_F(SmartKeyboardTest, ALayoutRemovedSinceTheTablesWereReadGetsNoRepair) {
  const auto field = Open(driver.Notepad(), kEnglish);
  // Removed after the controller has started, so its tables still offer a Russian reading. The
  // repair has to be dropped whole, because the layout to switch to is gone.
  driver.RemoveLayout(kRussian);
  TypeAndSettle("GHBDTN ");
  EXPECT_EQ(driver.FieldText(field), u"ghbdtn ");
  EXPECT_EQ(driver.AppLayout(window), kEnglish);
}

TEST_F(SmartKeyboardTest, AnActiveLayoutTheSmartKeyboardDoesNotKnowGetsNoRepair) {
  // Installed while the controller is already running and then used as the active layout, on which
  // no word is repaired.
  driver.InstallLayout(0x04150415);  // Polish: a language the layout-fix engine has no words of
  const auto field = Open(driver.Notepad(), 0x04150415);
  TypeAndSettle("GHBDTN ");
  EXPECT_EQ(driver.FieldText(field), u"ghbdtn ");
}

TEST_F(SmartKeyboardTest, DamagedSettingsFallBackToTheDefaultsAndTheLogHoldsNoTypedText) {
  // The running controller goes first, so that the damaged file is what the next one reads at its
  // start.
  rig.reset();
  QFile file(profile.path() + QStringLiteral("/autokeyboard.json"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The text breaks off inside the value of "enabled". The repair below shows that the default
  // applies and the fragment is not read as "off".
  file.write("{\"enabled\": fal");
  file.close();
  rig = std::make_unique<SmartKeyboardRig>(profile.path());
  const auto field = Open(driver.Notepad(), kEnglish);
  TypeAndSettle("GHBDTN ");
  EXPECT_EQ(driver.FieldText(field), u"привет ");
  // Both the typed and the repaired form are searched for in every line, since either would give
  // away what the user wrote.
  for (const QString& line : AppLog::Snapshot()) {
    EXPECT_FALSE(line.contains(QStringLiteral("ghbdtn")) || line.contains(QStringLiteral("привет"))) << line.toStdString();
  }
}

TEST_F(SmartKeyboardTest, TurnedOffItRepairsNothing) {
  rig->store.Save(QStringLiteral("{\"enabled\": false}"));
  rig->Settle(driver);
  const auto field = Open(driver.Notepad(), kEnglish);
  TypeAndSettle("GHBDTN ");
  EXPECT_EQ(driver.FieldText(field), u"ghbdtn ");
}

TEST_F(SmartKeyboardTest, TheReportDraftDescribesTheLastRepairOnlyWithConsent) {
  Open(driver.Notepad(), kEnglish);
  // The request answers through a future, and get() waits for it. Before any repair the draft is
  // empty.
  EXPECT_EQ(rig->controller->RequestReportDraft().get(), QString());
  TypeAndSettle("GHBDTN ");
  EXPECT_EQ(rig->controller->RequestReportDraft().get(),
            QStringLiteral("Bug of the Smart Keyboard\n\nghbdtn => ghbdtn → привет\nShould be "));
  rig->consent = false;
  EXPECT_EQ(rig->controller->RequestReportDraft().get(), QString());
  // Consent is given back before the last repair is forgotten. The empty draft at the end is then
  // due to the forgetting and not to the missing consent.
  rig->consent = true;
  rig->controller->RequestForgetLastFix();
  EXPECT_EQ(rig->controller->RequestReportDraft().get(), QString());
}

// The expansion is undone like any other repair: the source comes back with its space, and "so" is
// not touched.
TEST_F(SmartKeyboardTest, ATransformationReplacesItsSourceAsItIsTyped) {
  rig->store.Save(QStringLiteral(R"({"transformations": [{"from": "brb", "to": "be right back"}]})"));
  rig->Settle(driver);
  const auto field = Open(driver.Notepad(), kEnglish);
  TypeAndSettle("SO BRB ");
  EXPECT_EQ(driver.FieldText(field), u"so be right back ");
  rig->controller->RequestUndo();
  rig->Settle(driver);
  EXPECT_EQ(driver.FieldText(field), u"so brb ");
}

// Five actions give four entries: the layout repair, its undo, the converted selection and the
// typo. The expansion of "brb" changes the text but adds no entry.
TEST_F(SmartKeyboardTest, EachRepairIsCountedByItsKindAndTransformationsAreNot) {
  CountKinds();
  const auto field = Open(driver.Notepad(), kEnglish);
  TypeAndSettle("GHBDTN ");
  rig->controller->RequestUndo();
  rig->Settle(driver);
  // The field is filled anew and its six letters are selected, so the conversion works on text
  // that was not typed. It is counted as "letter", apart from the "layout" of a repair at the end
  // of a word.
  driver.SetFieldText(field, u"ghbdtn");
  driver.Select(field, 0, 6);
  rig->controller->ConvertSelection();
  rig->Settle(driver);
  driver.SetFieldText(field, u"");
  TypeAndSettle("GHDBTN ");  // "првиет" on the Russian layout the conversion switched to
  rig->store.Save(QStringLiteral(R"({"transformations": [{"from": "brb", "to": "be right back"}]})"));
  // The conversion left the window on Russian, where these keys would not spell "brb".
  driver.SetAppLayout(window, kEnglish);
  TypeAndSettle("BRB ");
  EXPECT_EQ(driver.FieldText(field), u"привет be right back ");
  EXPECT_EQ(Kinds(), (QStringList{QStringLiteral("layout"), QStringLiteral("undone"), QStringLiteral("letter"),
                                  QStringLiteral("typo")}));
}

// The layout is right here and two letters are swapped, so the word is corrected without a change
// of layout. With "fixTypos" off the same keys stay as typed.
TEST_F(SmartKeyboardTest, ATypoIsRepairedAtTheWordEndUnlessTyposAreOff) {
  const auto field = Open(driver.Notepad(), kRussian);
  TypeAndSettle("GHDBTN ");  // "првиет"
  EXPECT_EQ(driver.FieldText(field), u"привет ");
  rig->store.Save(QStringLiteral(R"({"fixTypos": false})"));
  rig->Settle(driver);
  driver.SetFieldText(field, u"");
  TypeAndSettle("GHDBTN ");
  EXPECT_EQ(driver.FieldText(field), u"првиет ");
}

// The local model first likes "hell" for what was typed, which leaves the spell checker's "help"
// as the other candidate; once "world" follows, it likes "help".
TEST_F(SmartKeyboardTest, ATypoRepairIsOverturnedWhenTheNextWordsReadBetterWithTheOtherCandidate) {
  // Stands in for the model: it returns one score for each candidate, in the order given, and the
  // highest wins. The liked texts are "hell" alone and "help world" with the following word
  // included, so the choice flips once "world" is typed.
  rig->score = [](const QString&, const QStringList& words) -> std::optional<std::vector<double>> {
    std::vector<double> scores;
    for (const QString& word : words) scores.push_back(word == QLatin1String("hell") || word == QLatin1String("help world") ? 100 : 0);
    return scores;
  };
  CountKinds();
  const auto field = Open(driver.Notepad(), kEnglish);
  TypeAndSettle("I SAID HLEP ");
  EXPECT_EQ(driver.FieldText(field), u"i said hell ");
  TypeAndSettle("WORLD ");
  EXPECT_EQ(driver.FieldText(field), u"i said help world ");
  rig->controller->RequestUndo();
  rig->Settle(driver);
  // The undo goes back to what the user typed, "hlep", and not to the first repair, "hell". The
  // word that followed is kept.
  EXPECT_EQ(driver.FieldText(field), u"i said hlep world ");
  // The first repair and its overturning are counted separately, and the single undo covers both.
  EXPECT_EQ(Kinds(), (QStringList{QStringLiteral("typoModel"), QStringLiteral("typoModel"), QStringLiteral("undone")}));
}

// "catht" on the US layout reads "сфере" on the Russian one, a word the engine leaves to the judge.
TEST_F(SmartKeyboardTest, AWordThatNeedsTheJudgeStaysWhileItIsColdAndFollowsItsChoiceWhenWarm) {
  int prewarms = 0;
  // Counts how often the controller asks for the judge to be made ready.
  rig->controller->SetJudgePrewarm([&] { ++prewarms; });
  const auto field = Open(driver.Notepad(), kEnglish);
  TypeAndSettle("CATHT ");
  EXPECT_EQ(driver.FieldText(field), u"catht ");
  // A cold judge is not waited for: the word stays as typed, and at least one warm-up is requested
  // so that a later word can be judged.
  EXPECT_EQ(rig->judgeAsked, 0);
  EXPECT_GE(prewarms, 1);
  rig->judgeWarm = true;
  // With this answer the judge picks the Russian reading, and the word becomes "сфере".
  rig->judgeAnswer = QStringLiteral("B");
  // A new field, so the cold word typed before is no earlier word of this one.
  const auto next = Open(driver.Notepad(), kEnglish);
  TypeAndSettle("CATHT ");
  EXPECT_EQ(driver.FieldText(next), u"сфере ");
  // One finished word costs one question.
  EXPECT_EQ(rig->judgeAsked, 1);
}

// Keeps the text of every word request the controller sends, and answers as the core does.
class WordRequestsCore : public SmartKeyboardCore {
 public:
  // Stores the request as written text and then hands it to the real core, so the repairs behave
  // as usual. The lock is shared with Sent, which may be called while requests are still being
  // recorded.
  CoreBridge::Json Candidates(const CoreBridge::Request& request) override {
    std::lock_guard guard(lock);
    sent.push_back(CoreBridge::Written(request));
    return SmartKeyboardCore::Candidates(request);
  }
  // Returns a copy made under the lock, so the caller can read it without holding anything.
  std::vector<std::string> Sent() {
    std::lock_guard guard(lock);
    return sent;
  }
  std::mutex lock;
  std::vector<std::string> sent;
};

// Lists the member names in the order the object holds them, which lets a test compare the order
// and not just the set of names.
std::vector<std::string> KeysOf(const CoreBridge::Request& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

class SmartKeyboardWordRequestTest : public SmartKeyboardTest {
 protected:
  // The base set-up runs first and builds a controller of its own; it is then replaced by one that
  // works through the recording core.
  void SetUp() override {
    SmartKeyboardTest::SetUp();
    rig = std::make_unique<SmartKeyboardRig>(profile.path(), &core);
  }
  WordRequestsCore core;
};

// The engine reads the word before this one from the request: what ended it and its keys.
TEST_F(SmartKeyboardWordRequestTest, AWordRequestCarriesTheEarlierWordsAndTheUsersSettingsInTheEnginesOrder) {
  rig->store.Save(QStringLiteral(R"({"lookBack": 2})"));
  rig->Settle(driver);
  Open(driver.Notepad(), kEnglish);
  TypeAndSettle("HELLO WORLD ");
  const auto sent = core.Sent();
  // Two finished words make two requests. The check has to stop the test, because both entries are
  // indexed next.
  ASSERT_EQ(sent.size(), 2u);
  const auto first = CoreBridge::Request::parse(sent[0]);
  const auto second = CoreBridge::Request::parse(sent[1]);
  // The first word has nothing before it: "previousBoundary" is left out, while "history" is still
  // sent as an empty list.
  EXPECT_FALSE(first.contains("previousBoundary"));
  EXPECT_EQ(first["history"], CoreBridge::Request::array());
  EXPECT_EQ(KeysOf(second), (std::vector<std::string>{"keys", "boundary", "previousBoundary", "active", "layouts", "pairs",
                                                      "skipLayouts", "neverWords", "history", "lookBack", "abbreviations",
                                                      "keyPositions", "terminal"}));
  // The key that ended "hello", the space bar, sent under the same code as in "boundary".
  EXPECT_EQ(second["previousBoundary"], "57");
  EXPECT_EQ(second["skipLayouts"], CoreBridge::Request::array());
  EXPECT_EQ(second["lookBack"], 2);
  // The setting allows two earlier words, but only one has been typed. It is carried as its five
  // keys, those of "hello", and not as text.
  ASSERT_EQ(second["history"].size(), 1u);
  EXPECT_EQ(KeysOf(second["history"][0]), (std::vector<std::string>{"keys", "boundary", "spaceAfter"}));
  EXPECT_EQ(second["history"][0]["keys"].size(), 5u);
  EXPECT_EQ(KeysOf(second["layouts"][0]), (std::vector<std::string>{"id", "language", "asciiCapable", "table"}));
}

}  // namespace
