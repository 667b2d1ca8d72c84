// The pinned translation window: edits and their pause, word picks in both panes, the keys, the
// own-language check's titles and notice, the size buttons, and its drawing offscreen in each
// interface language ("translation-snapshots").
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Foundation/CoreBridge/HistoryWindow.h"
#include "Foundation/Stores/PinnedFontStore.h"
#include "Hud/signal_record.h"
#include "Translation/Windows/PinnedTranslationWindow.h"
#include "await_task.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;

// Runs the event loop until the condition holds or 30 seconds have passed. It returns nothing and
// gives up quietly, so the expectation after each call has to tell the two endings apart.
template <typename Condition>
void RunUntil(Condition condition) {
  // Each turn handles at most 10 ms of events, so the condition and the deadline are looked at
  // again even when events keep coming.
  QDeadlineTimer deadline(30000);
  while (!condition() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The order of the members matters: the warnings are collected before the window is built, and the
// strings exist before the window takes them.
class PinnedTranslationWindowTest : public ::testing::Test {
 protected:
  // Runs after each test body while the window still stands, so a QML warning from any step of the
  // body fails that test.
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }
  QQuickItem* At(const char* name) { return window.Element(QString::fromLatin1(name)); }
  QString Text(const char* name) { return At(name)->property("text").toString(); }
  void Select(const char* pane, int start, int end) {
    // Called by name, since the pane is only known as an item. The end is exclusive: 6 to 9 in
    // "Guten Tag Welt" selects "Tag".
    QMetaObject::invokeMethod(At(pane), "select", Q_ARG(int, start), Q_ARG(int, end));
  }
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Sent straight to the window and handled before sendEvent returns, so the effect can be
    // checked on the next line. The event stays owned here and may live on the stack.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&window.Window(), &press);
  }

  QmlWarnings warnings;
  Strings strings = Strings::For(u"en"_s);
  PinnedTranslationWindow window{strings};
};

TEST_F(PinnedTranslationWindowTest, EditsAreAnnouncedAtOnceAndTheOriginalAfterThePause) {
  // Both recorders are connected before Show, otherwise a signal sent by Show itself would go
  // unseen.
  const auto started = Record<int>(&window, &PinnedTranslationWindow::EditingStarted);
  const auto edited = Record<QString>(&window, &PinnedTranslationWindow::OriginalEdited);
  window.Show(u"Guten Tag"_s, u"Good day"_s);
  EXPECT_TRUE(started->empty()) << "the window's own change is quiet";
  // Setting the property stands in for typing. No events run between the two edits or before the
  // checks, so the pause can't end early.
  for (const QString& typed : {u"Guten Tag!"_s, u"Guten Tag!!"_s}) At("Original")->setProperty("text", typed);
  EXPECT_EQ(started->size(), 2U);
  EXPECT_TRUE(edited->empty());
  RunUntil([&edited] { return !edited->empty(); });
  // Two edits within one pause give one announcement with the last text; "Guten Tag!" is never
  // reported.
  EXPECT_EQ(*edited, std::vector<QString>{u"Guten Tag!!"_s});
  // Editing the original leaves the translation as it was.
  EXPECT_EQ(window.TranslationText(), u"Good day"_s);
}

TEST_F(PinnedTranslationWindowTest, WordsArePickedFromEitherPane) {
  const auto words = Record<QString>(&window, &PinnedTranslationWindow::WordAsked);
  const auto translated = Record<QString>(&window, &PinnedTranslationWindow::TranslationWordAsked);
  window.Show(u"Guten Tag Welt"_s, u"Good day world"_s);
  // "Guten Tag" spans a space, so it must not be announced as a word.
  Select("Original", 0, 9);  // two words
  QCoreApplication::processEvents();
  Select("Original", 6, 9);
  QCoreApplication::processEvents();
  // Clearing the selection and picking "Tag" again must not ask a second time, so the whole
  // sequence leaves one record.
  Select("Original", 0, 0);
  QCoreApplication::processEvents();
  Select("Original", 6, 9);  // the same word again
  QCoreApplication::processEvents();
  EXPECT_EQ(*words, std::vector<QString>{u"Tag"_s});
  // In "Good day world" the range 5 to 8 is "day". No events are processed before the check,
  // unlike for the original pane above.
  Select("Translation", 5, 8);
  ASSERT_FALSE(translated->empty()) << "at once, without the timer";
  // The number of records is left open; there must be at least one, and each must be the whole
  // word.
  for (const QString& word : *translated) EXPECT_EQ(word, u"day"_s) << "once per change of the selection's ends";
}

TEST_F(PinnedTranslationWindowTest, EscapeClosesAndControlEnterAsksToReplace) {
  const auto replace = Record<int>(&window, &PinnedTranslationWindow::ReplaceAsked);
  const auto closed = Record<int>(&window, &PinnedTranslationWindow::Closed);
  // The window has to be visible first, or its being hidden after Escape would prove nothing.
  window.Window().show();
  Press(Qt::Key_Return, Qt::ControlModifier);
  // Return without Control must not ask for a replacement: the count is still 1 after both
  // presses.
  Press(Qt::Key_Return);
  EXPECT_EQ(replace->size(), 1U);
  Press(Qt::Key_Escape);
  EXPECT_EQ(closed->size(), 1U);
  EXPECT_FALSE(window.Window().isVisible());
}

TEST_F(PinnedTranslationWindowTest, TheOwnLanguageCheckNamesItsPanesAndWithdrawsItsNotice) {
  // This translator answers at once with no translation, whatever it is asked.
  window.WireCheck([](QString, QString, QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
  window.OpenCheck(u"what I said"_s);
  EXPECT_EQ(Text("OwnLanguageTitle"), strings.get_Item(u"hover.pinned.spokenTitle"_s));
  EXPECT_EQ(Text("OriginalTitle"), strings.get_Item(u"hover.pinned.translationCheckTitle"_s));
  EXPECT_EQ(Text("TranslationTitle"), strings.get_Item(u"hover.pinned.backTitle"_s));
  EXPECT_EQ(Text("OwnLanguage"), u"what I said"_s);

  // Opened without a text, the check gives the original pane its usual title back, and the box
  // follows the back-translation from here on.
  window.OpenCheck(std::nullopt);
  EXPECT_EQ(Text("OriginalTitle"), strings.get_Item(u"hover.pinned.originalTitle"_s));
  // Original, translation and back-translation are all the same text here, which the window treats
  // as something it could not translate.
  window.Show(u"Guten Tag"_s, u"Guten Tag"_s);
  window.RecordBackTranslation(u"Guten Tag"_s);
  EXPECT_EQ(Text("OwnLanguage"), strings.get_Item(u"hover.pinned.cannotTranslate"_s));
  // The notice is taken away by a delayed step, so the event loop has to run for the box to become
  // empty.
  RunUntil([this] { return Text("OwnLanguage").isEmpty(); });
  EXPECT_EQ(Text("OwnLanguage"), QString()) << "the notice goes after its delay";
  window.RecordBackTranslation(u"Good day"_s);
  EXPECT_EQ(Text("OwnLanguage"), u"Good day"_s) << "a back-translation fills the box while it follows";
}

TEST_F(PinnedTranslationWindowTest, TheLargerButtonStopsAtTheCoresMaximum) {
  const CoreBridge::LayoutLimits limits = CoreBridge::Layout();
  // The size is saved before the window is built. The fixture's own window already exists by now,
  // so a second one is made to start at the maximum.
  PinnedFontStore().Save(u"original"_s, limits.FontMaximum);
  PinnedTranslationWindow fresh(strings);
  EXPECT_FALSE(fresh.Element(u"OriginalLarger"_s)->isEnabled());
  EXPECT_TRUE(fresh.Element(u"OriginalSmaller"_s)->isEnabled());
  // Emits the button's signal directly, with no mouse events or shown window needed.
  QMetaObject::invokeMethod(fresh.Element(u"OriginalSmaller"_s), "clicked");
  // The click is expected in the store at once, one step below the maximum, and that is enough to
  // enable the larger button again.
  EXPECT_EQ(PinnedFontStore().Load().value(u"original"_s), limits.FontMaximum - limits.FontStep);
  EXPECT_TRUE(fresh.Element(u"OriginalLarger"_s)->isEnabled());
  // The saved size outlives these temporary store objects, so it is put back for the tests that
  // follow.
  PinnedFontStore().ResetToDefault();
}

TEST_F(PinnedTranslationWindowTest, TheWordPanelFollowsTheWindowAndClosesOnlyWithIt) {
  // It first stands in the middle of the offscreen screen's 800 by 800.
  EXPECT_EQ(window.Window().geometry(), QRect(160, 35, 480, 730));
  // A known place and size, from which the panel's positions below are worked out.
  window.Window().setGeometry(100, 50, 480, 730);
  window.Window().show();
  // The panel doesn't exist until the first alternatives are shown.
  EXPECT_EQ(window.WordPanel(), nullptr);
  window.ShowAlternatives(u"morning — утро, ранок"_s);
  PinnedWordPanel* panel = window.WordPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->Window().isVisible());
  // The panel stands against the window's right edge, level with its top: 100 + 480 = 580. It
  // isn't pulled back onto the 800 wide screen, though 580 + 340 = 920.
  EXPECT_EQ(panel->Window().position(), QPoint(580, 50));
  EXPECT_EQ(panel->Window().size(), QSize(340, 420));
  window.Window().setGeometry(200, 80, 500, 730);
  QCoreApplication::processEvents();
  // Both the move and the new width count: 200 + 500 = 700.
  EXPECT_EQ(panel->Window().position(), QPoint(700, 80)) << "placed again when the window moves or grows";

  panel->Window().close();
  EXPECT_FALSE(panel->Window().isVisible()) << "closing it while the window is shown only hides it";
  window.ShowAlternatives(u"again"_s);
  // The same panel is shown again with the new text, not a second one.
  EXPECT_EQ(window.WordPanel(), panel);
  EXPECT_TRUE(panel->Window().isVisible());
  EXPECT_EQ(panel->Text(), u"again"_s);

  // The pointer taken above must not be used after this.
  Press(Qt::Key_Escape);
  EXPECT_EQ(window.WordPanel(), nullptr) << "the window closes its panel for real";
}

// Has no fixture, since it needs a window for each language; the warnings of all three are
// gathered in one place and checked at the end.
TEST(PinnedTranslationWindowDrawing, DrawsEachStateInEachLanguage) {
  QmlWarnings warnings;
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    const Strings table = Strings::For(language);
    PinnedTranslationWindow window(table);
    // These are the names the window's items are looked up by, so renaming one there must be
    // followed here.
    for (const char* name : {"FromPicker", "ToPicker", "Retry", "OriginalTitle", "OriginalSpeak", "OriginalSmaller",
                             "OriginalLarger", "Original", "TranslationTitle", "TranslationSpeak", "TranslationSmaller",
                             "TranslationLarger", "BackRetry", "Translation", "WordTitle", "WordSpeak", "AutoPronounce",
                             "Word", "OwnLanguageTitle", "OwnLanguage", "RetranslateSpoken", "Progress", "Replace",
                             "Status"}) {
      EXPECT_NE(window.Element(QString::fromLatin1(name)), nullptr) << name;
    }
    // A failed ASSERT leaves only this lambda; the test itself goes on to the next state.
    const auto shot = [&window, &language](const QString& state) {
      window.Window().show();
      QCoreApplication::processEvents();
      const QImage image = window.Window().grabWindow();
      ASSERT_FALSE(image.isNull());
      const QString folder = QCoreApplication::applicationDirPath() + u"/translation-snapshots"_s;
      QDir().mkpath(folder);
      EXPECT_TRUE(image.save(folder + u"/pinned-"_s + state + u"-"_s + language + u".png"_s));
    };
    // Taken before any text is shown, so the window is still waiting for its first translation.
    shot(u"translating"_s);
    window.Show(u"Доброго ранку, як справи?"_s, u"Good morning, how are you?"_s);
    window.ShowWord(u"ранку"_s, u"morning"_s);
    shot(u"translated"_s);
    window.Failed();
    window.CopiedForReplacement();
    shot(u"failed"_s);
    // The user's own text that could not be translated: it stays, and the window says so.
    window.WireCheck([](QString, QString, QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
    window.Element(u"OwnLanguage"_s)->setProperty("text", u"Good evening, how are you?"_s);
    Click(window.Element(u"RetranslateSpoken"_s));
    // The status line is filled only once the retranslation has come back empty, so the picture
    // has to wait for it.
    ASSERT_TRUE(EventsUntil([&window] { return !window.Element(u"Status"_s)->property("text").toString().isEmpty(); }));
    shot(u"untranslated"_s);
    window.ShowAlternatives(u"morning\n— утро\n— ранок\n— доброе утро"_s);
    QCoreApplication::processEvents();
    // The panel is a window of its own and doesn't appear in the main window's picture. Its folder
    // was already made by the shots above.
    const QImage panel = window.WordPanel()->Window().grabWindow();
    ASSERT_FALSE(panel.isNull());
    EXPECT_TRUE(panel.save(QCoreApplication::applicationDirPath() + u"/translation-snapshots/pinned-word-panel-"_s + language +
                           u".png"_s));
  }
  EXPECT_EQ(warnings.Text(), QString());
}

}  // namespace
