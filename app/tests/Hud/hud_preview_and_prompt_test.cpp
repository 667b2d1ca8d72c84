// The HUD preview's sample dictation, the modes the HUD offers, and the voice prompt's popup.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtQml/QJSValue>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <limits>

#include "Hud/HudLevelIndicator.h"
#include "Hud/HudPreviewHost.h"
#include "Hud/HudPreviewSample.h"
#include "Hud/PromptPopupWindow.h"
#include "Hud/VoicePromptVisibility.h"
#include "Hud/signal_record.h"

namespace {

using namespace Qt::StringLiterals;

// Wraps the line in an optional so that the tables below can hold a drawn line and std::nullopt, a
// blank preview, in one column.
std::optional<DraftLine> DraftOf(const QString& confirmed, const QString& tail) { return DraftLine{confirmed, tail}; }

// Ten words at 0.65 s take 6.5 s, so the 9.2 s cycle holds 2.7 s more than the words need. The
// total is 10 for texts of four and three words, so it is not the plain sum of both.
TEST(HudPreviewSample, WordsArriveEvery650MillisecondsInACycleWithBlankEnds) {
  const HudPreviewSample sample = HudPreviewSample::From(u"one two  three four"_s, u"five six seven"_s);
  EXPECT_EQ(sample.TotalWords(), 10);
  EXPECT_DOUBLE_EQ(sample.CycleDuration(), 9.2);
  // A word is first the tail and then moves to the confirmed part: "one" is tail at 0.5 and
  // confirmed at 0.9, and " two" with its leading space is the new tail at 1.1. The time wraps at
  // the cycle's end, so 9.5 is read like 0.3 and is blank again. Infinity has no place in a cycle
  // and gives no line.
  const struct {
    double at;
    std::optional<DraftLine> line;
  } cases[] = {
      {0.3, std::nullopt},
      {0.5, DraftOf({}, u"one"_s)},
      {0.9, DraftOf(u"one"_s, {})},
      {1.1, DraftOf(u"one"_s, u" two"_s)},
      {9.0, std::nullopt},
      {9.5, std::nullopt},
      {std::numeric_limits<double>::infinity(), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(sample.LineAt(c.at), c.line) << c.at;
  // The still line confirms the first word and leaves the rest of the first text as the tail. The
  // double space before "three" comes out single, because the words are joined again after the
  // split.
  EXPECT_EQ(sample.StaticLine(), (DraftLine{u"one"_s, u" two three four"_s}));
  // Without a first text there is no line, even though the second text has a word.
  EXPECT_FALSE(HudPreviewSample::From(QString(), u"five"_s).LineAt(1));
}

// The level repeats after 1.2 s, so 1.9 gives the same 1 as 0.7. It is 0 near both ends of the
// pulse, and a time that is not a number gives 0 too. The comparison is exact, so a change of
// rounding in LevelAt fails here.
TEST(HudPreviewSample, LevelPulsesEvery1200Milliseconds) {
  const struct {
    double at, level;
  } cases[] = {{0.1, 0}, {0.3, 0.25}, {0.7, 1}, {0.9, 0.5}, {1.1, 0}, {1.9, 1}, {std::nan(""), 0}};
  for (const auto& c : cases) EXPECT_EQ(HudPreviewSample::LevelAt(c.at), c.level) << c.at;
}

// Holds the preview's card and a window to put it in. The host is declared after the window and so
// is destroyed first, while the window that holds its card still exists.
class HudPreviewHostTest : public ::testing::Test {
 protected:
  HudPreviewHostTest() : host(Strings::For(u"en"_s)) { host.Card()->setSize({320, 84}); }
  // Kept apart from the constructor so that a test can set the host's options or connect to its
  // signals before the card enters a window.
  void Place() {
    window.resize(320, 84);
    host.Card()->setParentItem(window.contentItem());
  }
  QQuickWindow window;
  HudPreviewHost host;
};

// The clock follows the window's state in both directions: it waits for show, stops on minimise
// and starts again on restore. Detach stops it although the window is still on the screen.
TEST_F(HudPreviewHostTest, TheClockRunsOnlyWhileItsWindowShows) {
  Place();
  EXPECT_FALSE(host.IsClockRunning());
  window.show();
  EXPECT_TRUE(host.IsClockRunning());
  window.showMinimized();
  EXPECT_FALSE(host.IsClockRunning());
  window.showNormal();
  EXPECT_TRUE(host.IsClockRunning());
  host.Detach();
  EXPECT_FALSE(host.IsClockRunning());
}

TEST_F(HudPreviewHostTest, ReducedMotionShowsAStillSample) {
  // Replaces the system's setting with a fixed answer. It has to be set before the window shows,
  // since showing is what would start the clock.
  host.MotionReduced = [] { return true; };
  // Connected before Place so that a line sent during placing or showing is recorded as well.
  const auto shown = Record<std::optional<DraftLine>>(&host, &HudPreviewHost::DraftShown);
  Place();
  window.show();
  EXPECT_FALSE(host.IsClockRunning());
  // Stops the test here when nothing was drawn, because back() on an empty vector is undefined.
  ASSERT_GE(shown->size(), 1);
  const auto line = shown->back();
  EXPECT_EQ(line, HudPreviewSample::From(Strings::For(u"en"_s)).StaticLine());
  // With no clock to move it, the level rests at the fixed target of 0.5.
  EXPECT_EQ(qobject_cast<HudLevelIndicator*>(host.HostedView().Element(u"Level"_s))->TargetLevel(), 0.5);

  const QImage still = window.grabWindow();
  const QString folder = QCoreApplication::applicationDirPath() + u"/hud-snapshots"_s;
  QDir().mkpath(folder);
  EXPECT_TRUE(still.save(folder + u"/preview-still.png"_s));
}

TEST_F(HudPreviewHostTest, ATranslatedPreviewShowsTheChipOfAnEnglishDictation) {
  host.MotionReduced = [] { return true; };
  host.ShowsTranslated = true;
  // Applies the flags set above to the hosted view; the chips are read only after it.
  host.ShowMode();
  const QVariantList chips = host.HostedView().Capsule()->property("languageChips").toList();
  // An assertion rather than an expectation, since chips[0] is read next.
  ASSERT_EQ(chips.size(), 2) << "English and the add chip";
  EXPECT_EQ(chips[0].toMap()[u"text"_s].toString(), u"EN"_s);
  EXPECT_TRUE(chips[0].toMap()[u"selected"_s].toBool());

  Place();
  window.show();
  const QImage translated = window.grabWindow();
  const QString folder = QCoreApplication::applicationDirPath() + u"/hud-snapshots"_s;
  QDir().mkpath(folder);
  EXPECT_TRUE(translated.save(folder + u"/preview-translated.png"_s));
}

// The width asked for is only a lower bound: half the natural width changes nothing, while 50 more
// than the natural width is taken in full.
TEST_F(HudPreviewHostTest, SecretaryModeAndAHeldWidthTooSmallToMatter) {
  host.ShowsSecretary = true;
  host.PauseSeconds = 2;
  host.ShowMode();
  // With a pause of 2 seconds set, the count reads 3 right after ShowMode.
  EXPECT_EQ(host.HostedView().CountText(), u"3"_s);
  EXPECT_EQ(host.HostedView().Element(u"Status"_s)->property("text").toString(), u"Secretary is listening…"_s);
  const double natural = host.HostedView().NaturalWidth();
  host.HoldPanelWidth(natural / 2);
  EXPECT_EQ(host.HostedView().Capsule()->width(), natural);
  host.HoldPanelWidth(natural + 50);
  EXPECT_EQ(host.HostedView().Capsule()->width(), natural + 50);
}

// Only "promptDictation" is taken out of the list; the other modes stay in the order given.
TEST(VoicePromptVisibility, TheVoicePromptModeIsHeldBack) {
  EXPECT_EQ(VoicePromptVisibility::ShownModes({u"plainDictation"_s, u"translatedDictation"_s, u"promptDictation"_s}),
            (QStringList{u"plainDictation"_s, u"translatedDictation"_s}));
  EXPECT_TRUE(StylePresetsVisibility::ShownPresets().isEmpty());
}

// The popup gets a function instead of the system clipboard. It reads the member at the time of
// the call, so a test changes what Paste finds by assigning to it. The member starts without a
// value, which stands for a clipboard with no text.
class PromptPopupWindowTest : public ::testing::Test {
 protected:
  PromptPopupWindowTest() : popup(Strings::For(u"en"_s), [this] { return clipboard; }) {}
  std::optional<QString> clipboard;
  PromptPopupWindow popup;
};

TEST_F(PromptPopupWindowTest, SendTrimsAndIgnoresBlankText) {
  const auto sent = Record<QString>(&popup, &PromptPopupWindow::Sent);
  popup.Window().show();
  // Spaces and line breaks alone count as blank: nothing is sent and the popup stays open for more
  // typing.
  popup.Offer(u" \n  "_s);
  popup.Send();
  EXPECT_EQ(sent->size(), 0);
  EXPECT_TRUE(popup.Window().isVisible()) << "stays open";
  // Offer replaces the blank text rather than adding to it, or the sent text would still match
  // only by trimming. Send cuts the white space at both ends, raises Sent and hides the window.
  popup.Offer(u"\n  Summarise this  \n"_s);
  popup.Send();
  ASSERT_EQ(sent->size(), 1);
  EXPECT_EQ((*sent)[0], u"Summarise this"_s);
  EXPECT_FALSE(popup.Window().isVisible());
}

TEST_F(PromptPopupWindowTest, PasteAppendsAfterABlankLineOrChangesNothing) {
  popup.Paste();
  EXPECT_EQ(popup.Typed(), QString()) << "the clipboard holds no text";
  clipboard = u"copied"_s;
  popup.Paste();
  EXPECT_EQ(popup.Typed(), u"copied"_s);
  // Two line breaks go between the old text and the pasted one, whatever the old text ends with:
  // "typed\n" and "copied" give three breaks in a row. An empty field, as above, gets the copied
  // text with no breaks before it.
  popup.Offer(u"typed\n"_s);
  popup.Paste();
  EXPECT_EQ(popup.Typed(), u"typed\n\n\ncopied"_s);
  // An empty text is a value of the optional, unlike the missing one at the start, and it must
  // leave the field alone as well.
  clipboard = QString();
  popup.Paste();
  EXPECT_EQ(popup.Typed(), u"typed\n\n\ncopied"_s);

  // Only the number of signals matters here; the bool merely gives Record a type to store.
  const auto dropped = Record<bool>(&popup, &PromptPopupWindow::Dropped);
  popup.Cancel();
  EXPECT_EQ(dropped->size(), 1);
  EXPECT_EQ(popup.Element(u"Send"_s)->property("text").toString(), u"Send"_s);
}

TEST_F(PromptPopupWindowTest, CtrlEnterSendsAndEscapeDropsAsTheHintSays) {
  const auto sent = Record<QString>(&popup, &PromptPopupWindow::Sent);
  const auto dropped = Record<bool>(&popup, &PromptPopupWindow::Dropped);
  // sendEvent delivers the key straight to the window and returns once it is handled, so the event
  // may live on the stack and the results can be checked on the next line.
  const auto press = [this](int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&popup.Window(), &event);
  };
  popup.Window().show();
  popup.Offer(u"Summarise this"_s);
  press(Qt::Key_Return, Qt::NoModifier);
  EXPECT_EQ(sent->size(), 0) << "a plain Enter is a new line";
  // The plain Enter before it may have added a line break at an end of the text; Send trims it, so
  // the expected text is the same either way.
  press(Qt::Key_Return, Qt::ControlModifier);
  ASSERT_EQ(sent->size(), 1);
  EXPECT_EQ((*sent)[0], u"Summarise this"_s);

  // Sending hid the popup, so it is shown again for the second key.
  popup.Window().show();
  popup.Offer(u"Another"_s);
  press(Qt::Key_Escape, Qt::NoModifier);
  EXPECT_EQ(dropped->size(), 1);
  EXPECT_EQ(sent->size(), 1);
}

// The popup is drawn in the program's look: its panel, field and texts take the look's keys.
TEST_F(PromptPopupWindowTest, TakesThePanelFieldAndTextColoursOfTheLook) {
  QQuickItem* panel = popup.Element(u"Panel"_s);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->property("radius").toDouble(), 12.0) << "PanelRadius";
  // A gradient that was never set reads as an undefined script value, so this proves that the
  // panel is filled by a brush.
  EXPECT_FALSE(panel->property("gradient").value<QJSValue>().isUndefined()) << "PanelBrush";
  const auto colour = [this](const char* element, const char* property) {
    // HexArgb writes the alpha first: "#ffdce2e7" is opaque, while "#334897e2" has an alpha of
    // 0x33, 51 of 255, or a fifth.
    return popup.Element(QString::fromLatin1(element))->property(property).value<QColor>().name(QColor::HexArgb);
  };
  EXPECT_EQ(colour("Headline", "color"), u"#ffdce2e7"_s) << "ItemBrush";
  EXPECT_EQ(colour("Text", "color"), u"#ffdce2e7"_s) << "ItemBrush";
  EXPECT_EQ(colour("Hint", "color"), u"#ff71879c"_s) << "VersionBrush";
  QQuickItem* field = popup.Element(u"Text"_s)->property("background").value<QQuickItem*>();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->property("color").value<QColor>().name(QColor::HexArgb), u"#334897e2"_s) << "HoverBrush";
  EXPECT_EQ(field->property("border").value<QObject*>()->property("width").toDouble(), 0.0) << "no border";
}

// Drawn in each language, the hint under the field shows whole.
TEST(PromptPopupWindowDrawing, DrawsEachLanguageWithTheWholeHint) {
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    SCOPED_TRACE(language.toStdString());
    // Built without a clipboard function, since nothing is pasted here.
    PromptPopupWindow popup(Strings::For(language));
    popup.Offer(u"Summarise the meeting notes in three points"_s);
    popup.Window().setColor(QColor(0x6A, 0x7F, 0x99));
    popup.Window().show();
    const QImage image = popup.Window().grabWindow();
    // Read after the grab, when the text has been laid out at its final width.
    EXPECT_FALSE(popup.Element(u"Hint"_s)->property("truncated").toBool());
    ASSERT_FALSE(image.isNull());
    // The image is measured in device pixels, so 480 matches the window's own width at a pixel
    // ratio of 1.
    EXPECT_EQ(image.width(), 480);
    const QString folder = QCoreApplication::applicationDirPath() + u"/hud-snapshots"_s;
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + u"/prompt-popup-"_s + language + u".png"_s));
  }
}

}  // namespace
