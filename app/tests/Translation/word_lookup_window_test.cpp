// The word look-up window: when it asks, how it swaps, its hint line, its saved phrases with their
// questions, and its drawing offscreen in each interface language ("translation-snapshots").
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtCore/QDeadlineTimer>

#include <QtCore/QTemporaryDir>

#include "Hud/fake_languages_model.h"
#include "test_files.h"
#include "Hud/signal_record.h"
#include "Translation/Windows/WordLookupWindow.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;
using Ask = std::tuple<QString, QString, QString>;

// Works on the real window with real presets in a temporary folder. The questions are answered by
// the fixture, and the window's signals are recorded, so a test acts on named elements and then
// compares the records. An Ask is the text, the source language and the target language.
class WordLookupWindowTest : public ::testing::Test {
 protected:
  // The order gives the picker indexes: 0 is en, 1 is ru, 2 is uk. Every test starts with the
  // direction en to ru.
  void SetUp() override {
    auto model = std::make_shared<FakeLanguagesModel>();
    model->snapshot.Languages = {u"en"_s, u"ru"_s, u"uk"_s};
    window.Pickers().Model(model);
    window.Pickers().ShowDirection(u"en"_s, u"ru"_s);
  }
  // A warning from QML fails the test even when its own checks pass.
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  // Sets the property directly, without key events or focus.
  void Type(const QString& text) { window.Element(u"Input"_s)->setProperty("text", text); }
  QString Text(const char* name) { return window.Element(QString::fromLatin1(name))->property("text").toString(); }
  // Runs the UI thread's queue until the ask timer has fired.
  void AwaitAsk() {
    // The limit of 30 seconds ends the wait without failing, so the caller's own comparison has to
    // report a missing ask.
    QDeadlineTimer deadline(30000);
    while (asked->empty() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  // Both answers are read when the question is put, so a test sets `name` and `confirm` before the
  // click. Neither coroutine waits for anything, so a question is answered without running the
  // event loop.
  WordLookupWindow::Questions Answering() {
    WordLookupWindow::Questions questions;
    questions.AskName = [this](QString title, QString, QString) -> QCoro::Task<std::optional<QString>> {
      asks << title;
      // A copy: GCC 12 moves a member named in a co_return.
      const std::optional<QString> answer = name;
      co_return answer;
    };
    questions.Confirm = [this](QString title, QString message, QString) -> QCoro::Task<bool> {
      asks << title + u" | "_s + message;
      co_return confirm;
    };
    return questions;
  }
  QStringList Names() { return window.Element(u"Presets"_s)->property("model").toStringList(); }

  // Declared before the window so that it is already listening while the QML loads.
  QmlWarnings warnings;
  Strings strings = Strings::For(u"en"_s);
  QTemporaryDir folder;
  PhrasePresetStore store{folder.filePath(u"phrase-presets"_s)};
  QStringList asks;
  std::optional<QString> name;
  bool confirm = false;
  // Members are built in the order of declaration, so the strings, the store and the answers must
  // stand above this line.
  WordLookupWindow window{strings, store, Answering()};
  std::shared_ptr<std::vector<Ask>> asked = Record<Ask>(&window, &WordLookupWindow::Asked);
  std::shared_ptr<std::vector<QString>> troubles = Record<QString>(&window, &WordLookupWindow::Trouble);
  using Direction = std::tuple<QString, QString>;
  std::shared_ptr<std::vector<Direction>> told = Record<Direction>(&window, &WordLookupWindow::DirectionChanged);
};

TEST_F(WordLookupWindowTest, TypingAsksOnceAfterThePause) {
  // Three changes in a row with no events processed between them: the pause starts anew, and the
  // single ask carries the final text.
  for (const QString& typed : {u"c"_s, u"ca"_s, u"cat"_s}) Type(typed);
  EXPECT_TRUE(asked->empty());
  AwaitAsk();
  EXPECT_EQ(*asked, (std::vector<Ask>{{u"cat"_s, u"en"_s, u"ru"_s}}));
  EXPECT_TRUE(told->empty()) << "an ask is no choice of direction";
}

TEST_F(WordLookupWindowTest, TheSameLanguageOnBothSidesAsksNothing) {
  Type(u"cat"_s);
  // Index 0 is en, which the other side already has.
  window.Element(u"ToPicker"_s)->setProperty("currentIndex", 0);
  Click(window.Element(u"Refresh"_s));
  EXPECT_TRUE(asked->empty());
}

TEST_F(WordLookupWindowTest, SwappingReversesTheDirectionAndCarriesTheTranslation) {
  Type(u"cat"_s);
  Click(window.Element(u"Swap"_s));
  // The swap asks at once, without the pause. There is no translation to carry yet, so the text
  // stays and just the languages change places.
  EXPECT_EQ(asked->back(), (Ask{u"cat"_s, u"ru"_s, u"en"_s})) << "an empty output keeps the input";
  window.ShowTranslation(u"кот"_s);
  // Cleared so that the comparison below sees what the second swap asks and nothing earlier.
  asked->clear();
  Click(window.Element(u"Swap"_s));
  EXPECT_EQ(*asked, (std::vector<Ask>{{u"кот"_s, u"en"_s, u"ru"_s}}));
  // The carried text is a change of the input: it is asked once more after the pause.
  QDeadlineTimer deadline(30000);
  while (asked->size() < 2 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // Two equal asks: one from the swap itself, one from the pause that the changed input started.
  EXPECT_EQ(*asked, (std::vector<Ask>(2, {u"кот"_s, u"en"_s, u"ru"_s})));
  EXPECT_EQ(*told, (std::vector<Direction>{{u"ru"_s, u"en"_s}, {u"en"_s, u"ru"_s}})) << "each swap is a chosen direction";
}

TEST_F(WordLookupWindowTest, TheHintShowsTheStatusOrTheTitleWhileTheInputIsBlank) {
  QQuickItem* hint = window.Element(u"Hint"_s);
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(Text("Hint"), strings.get_Item(u"wordLookup.windowTitle"_s));
  Type(u"cat"_s);
  EXPECT_FALSE(hint->isVisible());
  window.Status = u"Still downloading"_s;
  // Setting Status alone does not change the window; this call applies it. The hint then shows
  // although the input is not blank.
  window.UpdateStatus();
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(Text("Hint"), u"Still downloading"_s);
  window.ShowTranslation(u"кот"_s);
  // A translation that arrives ends the status, so an old message cannot cover the result.
  EXPECT_TRUE(window.Status.isEmpty());
  EXPECT_FALSE(hint->isVisible());
}

TEST_F(WordLookupWindowTest, WithoutPresetsOnlySavingIsOfferedAndABlankInputSavesNothing) {
  // With no presets the list holds one placeholder entry instead of being empty.
  EXPECT_EQ(Names(), QStringList{strings.get_Item(u"wordLookup.presetsPlaceholder"_s)});
  for (const char* button : {"Presets", "Load", "Delete"}) EXPECT_FALSE(window.Element(QString::fromLatin1(button))->isEnabled()) << button;
  EXPECT_TRUE(window.Element(u"Save"_s)->isEnabled());
  // Two spaces count as blank, so the save stops before it asks for a name.
  Type(u"  "_s);
  Click(window.Element(u"Save"_s));
  EXPECT_TRUE(asks.isEmpty());

  Type(u"Guten Tag "_s);
  name = u"Greeting"_s;
  Click(window.Element(u"Save"_s));
  ASSERT_EQ(store.All().size(), 1);
  const PhrasePreset saved = store.All().front();
  // The id is made when saving and cannot be known here, so it is taken from the result and the
  // other fields are compared.
  EXPECT_EQ(saved, (PhrasePreset{saved.Id, u"Greeting"_s, u"Guten Tag "_s, u"en"_s, u"ru"_s})) << "the input untrimmed";
  EXPECT_EQ(Names(), QStringList{u"Greeting"_s});
  EXPECT_TRUE(window.Element(u"Load"_s)->isEnabled());
}

TEST_F(WordLookupWindowTest, ANameInUseInAnyCaseIsReplacedOnlyWhenConfirmed) {
  // Saved with a known id and listed first, so the checks below can tell a replaced preset from an
  // added one.
  store.Save({u"greeting"_s, u"Greeting"_s, u"Hallo"_s, u"de"_s, u"en"_s});
  store.Save({u"other"_s, u"Other"_s, u"x"_s, u"de"_s, u"en"_s});
  // The presets went straight into the store, so the window has to read them again before it can
  // find the name.
  window.ReloadPresets();
  Type(u"Guten Tag"_s);
  name = u"GREETING"_s;
  // The refusal comes first and must leave "Hallo" in place; the confirmed round then replaces it.
  for (const bool answer : {false, true}) {
    confirm = answer;
    Click(window.Element(u"Save"_s));
    EXPECT_EQ(asks.back(), strings.get_Item(u"wordLookup.overwriteTitle"_s) + u" | "_s +
                               strings.get_Item(u"wordLookup.overwriteMessage"_s));
    EXPECT_EQ(store.All().front().Text, answer ? u"Guten Tag"_s : u"Hallo"_s) << answer;
  }
  EXPECT_EQ(store.All().size(), 2) << "the existing id and file are kept";
  // The new spelling of the name is taken over together with the text.
  EXPECT_EQ(store.All().front().Name, u"GREETING"_s);
  EXPECT_EQ(window.Element(u"Presets"_s)->property("currentIndex").toInt(), 0);
}

TEST_F(WordLookupWindowTest, APresetLoadsItsDirectionAndTextAndIsDeletedOnlyWhenConfirmed) {
  store.Save({u"a"_s, u"Alpha"_s, u"one"_s, u"en"_s, u"ru"_s});
  store.Save({u"b"_s, u"Beta"_s, u"два"_s, u"uk"_s, u"en"_s});
  // The id selects Beta, the second preset, so loading and deleting act on it and not on the first
  // in the list.
  window.ReloadPresets(u"b"_s);
  Click(window.Element(u"Load"_s));
  // Loading asks at once, with the preset's own direction instead of the one the window had.
  EXPECT_EQ(asked->back(), (Ask{u"два"_s, u"uk"_s, u"en"_s}));

  Click(window.Element(u"Delete"_s));
  EXPECT_EQ(asks.back(), strings.get_Item(u"wordLookup.deleteTitle"_s) + u" | Beta"_s);
  EXPECT_EQ(store.All().size(), 2) << "declined";
  confirm = true;
  Click(window.Element(u"Delete"_s));
  EXPECT_EQ(Names(), QStringList{u"Alpha"_s});
}

TEST_F(WordLookupWindowTest, AStoreThatCannotWriteIsTrouble) {
  // A plain file stands at the store's path, so no preset can be written below it.
  WriteBytes(folder.filePath(u"blocked"_s), "a file where the folder should be");
  WordLookupWindow blocked(strings, PhrasePresetStore(folder.filePath(u"blocked"_s)), Answering());
  auto failures = Record<QString>(&blocked, &WordLookupWindow::Trouble);
  blocked.Element(u"Input"_s)->setProperty("text", u"cat"_s);
  name = u"Cat"_s;
  Click(blocked.Element(u"Save"_s));
  // The failed save is reported once through the signal and does not escape as an exception.
  EXPECT_EQ(failures->size(), 1U);
}

TEST(WordLookupWindowDrawing, DrawsEachStateInEachLanguage) {
  QmlWarnings warnings;
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    const Strings table = Strings::For(language);
    QTemporaryDir folder;
    PhrasePresetStore store(folder.filePath(u"phrase-presets"_s));
    // One preset is saved before the window is built, so the pictures show a filled list with its
    // buttons.
    store.Save({u"greeting"_s, table.get_Item(u"wordLookup.windowTitle"_s), u"good morning"_s, u"en"_s, u"ru"_s});
    WordLookupWindow window(table, store);
    for (const char* name : {"Headline", "Refresh", "Presets", "Load", "Save", "Delete", "FromPicker", "Swap", "ToPicker",
                             "Input", "Output", "Hint"}) {
      EXPECT_NE(window.Element(QString::fromLatin1(name)), nullptr) << name;
    }
    // The assertion inside returns from this lambda alone, so after a failed grab the test goes on
    // with the next state.
    const auto shot = [&window, &language](const QString& state) {
      window.Window().setColor(QColor(0x6A, 0x7F, 0x99));
      window.Window().show();
      // Lets the shown window process its pending events before the picture is taken.
      QCoreApplication::processEvents();
      const QImage image = window.Window().grabWindow();
      ASSERT_FALSE(image.isNull());
      // grabWindow gives device pixels, so equal heights mean that the drawing runs at a scale of
      // 1.
      EXPECT_EQ(image.height(), window.Window().height());
      const QString folder = QCoreApplication::applicationDirPath() + u"/translation-snapshots"_s;
      QDir().mkpath(folder);
      EXPECT_TRUE(image.save(folder + u"/word-lookup-"_s + state + u"-"_s + language + u".png"_s));
    };
    shot(u"empty"_s);
    // Two lines on both sides, so the picture also shows how the text breaks.
    window.Element(u"Input"_s)->setProperty("text", u"good morning\nsee you"_s);
    window.ShowTranslation(u"доброе утро\nдо встречи"_s);
    shot(u"translated"_s);
    window.Status = table.get_Item(u"translation.languages.downloading"_s);
    window.UpdateStatus();
    shot(u"status"_s);
  }
  // Checked once at the end, so a QML warning from any language or state fails the test.
  EXPECT_EQ(warnings.Text(), QString());
}

}  // namespace
