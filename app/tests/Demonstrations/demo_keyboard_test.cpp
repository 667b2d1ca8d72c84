// The keyboard lessons' engine and practice model over the real core: the demo layouts' keys, the
// repairs of words typed in the wrong layout, typos and abbreviations, undo, and the practice
// copy of the settings that never reaches the user's own.
#include <gtest/gtest.h>

#include "Demonstrations/DemoKeyboardModel.h"
#include "SmartKeyboard/LexiconFiles.h"

namespace {

using namespace Qt::StringLiterals;
using CoreBridge::Json;

// Watches the typo questions the engine asks, and answers them as the core does.
class WatchedCore : public SmartKeyboardCore {
 public:
  // Logs the request before handing it on, so the list holds what the engine sent even if the base
  // call then answers nothing. The answer itself is the base class's, unchanged.
  std::optional<SmartKeyboardTypoDecision> Typo(const SmartKeyboardTypoRequest& request) override {
    typoRequests.push_back(request.ToJson());
    return SmartKeyboardCore::Typo(request);
  }
  // Requests in call order, as JSON. It grows for the life of the object, so a test that measures
  // a second phase clears it first.
  std::vector<Json> typoRequests;
};

// GoogleTest builds a new fixture object per test, so engine state cannot leak between tests,
// while the core's lexicons are loaded once for the suite.
class DemoKeyboardTest : public ::testing::Test {
 protected:
  // The lexicons go into the core, not into the engine member. That is why the models that tests
  // build for themselves can reach them too.
  static void SetUpTestSuite() { LexiconFiles::LoadIntoCore(); }
  DemoKeyboardEngine engine;
};

// A key is written as its number, then "s" for Shift and "c" for Caps Lock. Several entries can
// type the same character: "-" sits at "12" and at "12c", and the lookup must answer the plain
// "12".
TEST_F(DemoKeyboardTest, KeysPreferThePlainKeyThenShiftThenCapsLock) {
  const struct {
    const char* character;
    const char* layout;
    std::optional<QString> key;
  } cases[] = {
      {"Q", "demo-en", u"16s"_s},  // Shift before Caps Lock
      {"1", "demo-en", u"2"_s},
      {" ", "demo-ru", u"57"_s},
      {"-", "demo-en", u"12"_s},
      {"_", "demo-en", u"12s"_s},
      {"ж", "demo-ru", u"39"_s},
      {"Ж", "demo-ru", u"39s"_s},
      {"ї", "demo-uk", u"27"_s},
      {"ї", "demo-ru", std::nullopt},
      {"a", "demo-xx", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine.KeyFor(QString::fromUtf8(c.character), QString::fromUtf8(c.layout)), c.key) << c.character;
  }
  // Layouts are reached by position here: the front one is checked as English and index 1 as
  // Russian, so reordering the list breaks these lines.
  const auto& en = engine.Layouts().front().Table;
  EXPECT_EQ(en.at(u"12c"_s), u"-"_s);  // not a letter: Caps Lock types the plain character
  EXPECT_EQ(en.at(u"12sc"_s), u"_"_s);
  // On a letter Shift and Caps Lock cancel out, giving the small q. On the key above Caps Lock has
  // no say and Shift alone decides.
  EXPECT_EQ(en.at(u"16sc"_s), u"q"_s);
  EXPECT_EQ(en.count(u"86"_s), 0u);  // the 102nd key types nothing here
  EXPECT_EQ(engine.Layouts()[1].Table.at(u"3s"_s), u"\""_s);
}

TEST_F(DemoKeyboardTest, AbbreviationSamplesComeOutOnTheOtherScript) {
  // Letter by letter through the shared keys: H gives Р, T gives Е, M gives Ь and L gives Д.
  EXPECT_EQ(engine.AbbreviationSample(u"HTML"_s, u"en"_s), u"РЕЬД"_s);
  // The letter ж shares key 39 with the semicolon. The capital needs Shift, which turns the same
  // key into a colon, so the case of the input carries over.
  EXPECT_EQ(engine.AbbreviationSample(u"жж"_s, u"ru"_s), u";;"_s);
  EXPECT_EQ(engine.AbbreviationSample(u"ЖЖ"_s, u"ru"_s), u"::"_s);
  EXPECT_EQ(engine.AbbreviationSample(u"Я№"_s, u"de"_s), std::nullopt);
  // The Russian layout has no key for this letter, so there is no sample at all rather than a
  // partial one.
  EXPECT_EQ(engine.AbbreviationSample(u"ї"_s, u"ru"_s), std::nullopt);
}

TEST_F(DemoKeyboardTest, TheLayoutLessonRepairsAWordTypedOnTheWrongLayout) {
  for (const auto& [pair, typed, repaired] :
       {std::tuple{u"en-ru"_s, u"ghbdtn"_s, u"привет "_s}, std::tuple{u"en-uk"_s, u"ghbdsn"_s, u"привіт "_s}}) {
    DemoKeyboardModel model(u"keyboardLayout"_s);
    model.ChoosePair(pair);
    EXPECT_EQ(model.Text(), typed);
    // Edit takes the whole new text of the field, not a keystroke. One space more than the loaded
    // example reads as a word just finished, which triggers the decision.
    model.Edit(typed + u" "_s);
    EXPECT_EQ(model.Text(), repaired) << pair.toStdString();
    EXPECT_EQ(model.Status(), u"demo.keyboard.practice.changed"_s);
    EXPECT_EQ(model.Before(), typed + u" "_s);
    ASSERT_TRUE(model.CanUndo());
    // Undo swaps the two texts: the typed one returns with its space, and the repaired one becomes
    // Before. It is a single step, so nothing is left to undo.
    model.Undo();
    EXPECT_EQ(model.Text(), typed + u" "_s);
    EXPECT_EQ(model.Before(), repaired);
    EXPECT_EQ(model.Status(), u"demo.keyboard.practice.restored"_s);
    EXPECT_FALSE(model.CanUndo());
  }
}

TEST_F(DemoKeyboardTest, OnlyOneTypedBoundaryRunsADecision) {
  DemoKeyboardModel model(u"keyboardLayout"_s);
  // From the loaded "ghbdtn": two spaces at once, a deletion, a space inside the word, and a
  // letter more. None is one boundary added at the end, so the text stays as edited.
  for (const QString& edit : {u"ghbdtn  "_s, u"ghbdt"_s, u"gh bdtn"_s, u"ghbdtnx"_s}) {
    model.LoadExample();
    model.Edit(edit);
    EXPECT_EQ(model.Text(), edit);
    EXPECT_EQ(model.Before(), std::nullopt);
    EXPECT_EQ(model.Status(), u"demo.keyboard.practice.ready"_s);
  }
  model.LoadExample();
  // FinishWord appends the boundary itself, and a line break ends a word just as a space does.
  model.FinishWord(u"\n"_s);
  EXPECT_EQ(model.Status(), u"demo.keyboard.practice.changed"_s);
  // Typing on gives up the undo, and a later Undo call must leave the status at ready instead of
  // reporting a restore.
  model.Edit(model.Text() + u"x"_s);
  EXPECT_FALSE(model.CanUndo());
  model.Undo();
  EXPECT_EQ(model.Status(), u"demo.keyboard.practice.ready"_s);
}

TEST_F(DemoKeyboardTest, TheLastWordLessonConvertsOnlyOnDemand) {
  DemoKeyboardModel model(u"lastWord"_s);
  ASSERT_EQ(model.Text(), u"hello ghbdtn   "_s);
  // The example ends in three spaces and this adds a fourth. In the layout lesson one more space
  // would run a decision; here nothing happens before ConvertLastWord.
  model.Edit(u"hello ghbdtn    "_s);
  EXPECT_EQ(model.Status(), u"demo.keyboard.practice.ready"_s);
  model.LoadExample();
  model.ConvertLastWord();
  EXPECT_EQ(model.Status(), u"demo.keyboard.practice.changed"_s);
  EXPECT_TRUE(model.Text().startsWith(u"hello привет"_s)) << model.Text().toStdString();
}

TEST_F(DemoKeyboardTest, TheTypoLessonAsksTwiceWithTheDemoGuesses) {
  // The raw pointer is kept to read the log, while the unique_ptr owns the core. The engine is
  // declared after it and so is destroyed first.
  auto* core = new WatchedCore;
  std::unique_ptr<SmartKeyboardCore> owned(core);
  DemoKeyboardEngine watched(core);
  const SmartKeyboardSettings on(Json{{"fixTypos", true}});
  const auto repaired = watched.Typo(u"првиет "_s, on);
  ASSERT_GE(core->typoRequests.size(), 1u);
  const Json& first = core->typoRequests.front();
  // The numbers are key positions: 57 is the space, and the six keys follow the letters as typed,
  // with в (32) before и (48).
  EXPECT_EQ(first["boundary"], "57");
  EXPECT_EQ(first["keys"], (Json{"34", "35", "32", "48", "20", "49"}));
  ASSERT_EQ(core->typoRequests.size(), 2u);
  // The second question carries the engine's own guess, and the repair keeps the space that ended
  // the word.
  EXPECT_EQ(core->typoRequests[1]["guesses"], (Json{"привет"}));
  EXPECT_EQ(repaired, u"привет "_s);

  // This leaves the reference taken above dangling, so nothing below may use it. The emptied log
  // then shows that neither refusal reached the core.
  core->typoRequests.clear();
  EXPECT_EQ(watched.Typo(u"првиет "_s, SmartKeyboardSettings(Json{{"fixTypos", false}})), std::nullopt);
  EXPECT_EQ(watched.Typo(u"првиет"_s, on), std::nullopt);
  EXPECT_TRUE(core->typoRequests.empty());
}

TEST_F(DemoKeyboardTest, AnExcludedApplicationKeepsTheTextAsTyped) {
  DemoKeyboardModel model(u"exclusions"_s);
  model.SetAppExcluded(true);
  EXPECT_TRUE(model.AppExcluded());
  model.Edit(u"ghbdtn "_s);
  EXPECT_EQ(model.Text(), u"ghbdtn "_s);
  EXPECT_EQ(model.Status(), u"demo.keyboard.practice.excluded"_s);
  // Exclusion belongs to the chosen application. Clearing it for notepad.exe must leave the
  // code.exe entry alone.
  model.SetApp(u"notepad.exe"_s);
  EXPECT_FALSE(model.AppExcluded());
  model.SetAppExcluded(false);
  EXPECT_EQ(model.Strings("excludedApps"), QStringList{u"code.exe"_s});
}

TEST_F(DemoKeyboardTest, ExcludedWordsAreTrimmedByTheCoreAndKeptOnce) {
  DemoKeyboardModel model(u"exclusions"_s);
  EXPECT_TRUE(model.AddExcludedWord(u"ghbdtn"_s));
  // Adding a word twice still succeeds: true means the word is on the list, not that the list
  // grew. A blank word is refused.
  EXPECT_TRUE(model.AddExcludedWord(u"ghbdtn"_s));
  EXPECT_EQ(model.Strings("neverWords"), QStringList{u"ghbdtn"_s});
  EXPECT_FALSE(model.AddExcludedWord(u"   "_s));
  model.Edit(u"ghbdtn "_s);
  EXPECT_EQ(model.Text(), u"ghbdtn "_s);
  model.RemoveExcludedWord(u"ghbdtn"_s);
  EXPECT_TRUE(model.Strings("neverWords").isEmpty());
}

TEST_F(DemoKeyboardTest, PairsSettingsAndResetStayInThePracticeCopy) {
  DemoKeyboardModel model(u"keyboardLayout"_s);
  // This pair is not taken up: the practice stays on en-ru, with that pair alone in the settings.
  // Reset brings the list of three back.
  model.ChoosePair(u"ru-uk"_s);
  EXPECT_EQ(model.Pair(), u"en-ru"_s);
  EXPECT_EQ(model.Strings("pairs"), QStringList{u"en-ru"_s});
  model.SetFixTypos(false);
  EXPECT_FALSE(model.FixTypos());
  model.Reset();
  EXPECT_TRUE(model.FixTypos());
  EXPECT_EQ(model.Strings("pairs"), (QStringList{u"en-ru"_s, u"en-uk"_s, u"ru-uk"_s}));
  EXPECT_TRUE(model.AddedAbbreviations(u"en"_s).isEmpty());
}

TEST_F(DemoKeyboardTest, TransformationsAndAbbreviationsAreSavedInThePracticeCopy) {
  DemoKeyboardModel transformations(u"transformations"_s);
  EXPECT_EQ(transformations.Text(), u"brb"_s);
  EXPECT_EQ(transformations.SaveTransformation(u" brb "_s, u"be right back"_s), KeyboardTransformations::Saved::Done);
  EXPECT_EQ(transformations.SaveTransformation(u"   "_s, u"x"_s) == KeyboardTransformations::Saved::Done, false);
  // The example is loaded again so that the next edit is exactly "brb" plus one space, the form
  // that runs a decision.
  transformations.LoadExample();
  transformations.Edit(u"brb "_s);
  EXPECT_EQ(transformations.Status(), u"demo.keyboard.practice.changed"_s);
  EXPECT_TRUE(transformations.Text().startsWith(u"be right back"_s)) << transformations.Text().toStdString();

  DemoKeyboardModel abbreviations(u"abbreviations"_s);
  // Accepted holds the form that was stored. Listing and removal below use that value instead of
  // repeating the input.
  const auto verdict = abbreviations.AddAbbreviation(u"ZZQ"_s, u"en"_s);
  ASSERT_TRUE(verdict.Accepted) << verdict.Reason.toStdString();
  EXPECT_EQ(abbreviations.AddedAbbreviations(u"en"_s), QStringList{*verdict.Accepted});
  EXPECT_FALSE(abbreviations.AddAbbreviation(u"ZZQ"_s, u"en"_s).Accepted);
  EXPECT_TRUE(abbreviations.PrepareAbbreviation(u"ZZQ"_s, u"en"_s));
  // The Z key types Я and the Q key types Й on the Russian layout. Ω, tried next, has no key, so
  // preparing it fails.
  EXPECT_EQ(abbreviations.Text(), u"ЯЯЙ"_s);
  EXPECT_FALSE(abbreviations.PrepareAbbreviation(u"Ω"_s, u"en"_s));
  abbreviations.RemoveAbbreviation(*verdict.Accepted, u"en"_s);
  EXPECT_TRUE(abbreviations.AddedAbbreviations(u"en"_s).isEmpty());
}

}  // namespace
