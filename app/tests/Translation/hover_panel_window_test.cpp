// The hover panel: where it goes beside the pointer, what it covers, its pin button, its note and
// detected-language lines, and its drawing offscreen in each interface language. Every state is
// written as a PNG into "translation-snapshots" beside the test program, for a person to look at.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Hud/signal_record.h"
#include "Shell/AppShell.h"
#include "Translation/Windows/HoverPanelWindow.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;

QString PanelText(HoverPanelWindow& panel, const QString& name) { return panel.Element(name)->property("text").toString(); }

// Saves the window as it looks now. The assertion on the image leaves only this function, so a
// calling test goes on to its next picture with the failure noted.
void PanelSnapshot(QQuickWindow& window, const QString& name) {
  window.setColor(QColor(0x6A, 0x7F, 0x99));
  // Pending changes of text and size are handled before the picture is taken, or it could show the
  // state before.
  QCoreApplication::processEvents();
  const QImage image = window.grabWindow();
  ASSERT_FALSE(image.isNull()) << name.toStdString();
  // The image is measured in device pixels and the window in logical ones, so the two heights
  // agree only at a scale of 1.
  EXPECT_EQ(image.height(), window.height()) << "the picture holds the whole panel";
  const QString folder = QCoreApplication::applicationDirPath() + u"/translation-snapshots"_s;
  // QImage::save does not create folders, so the folder must exist first.
  QDir().mkpath(folder);
  EXPECT_TRUE(image.save(folder + u"/"_s + name + u".png"_s));
}

// Each test makes its own panel from the shared strings, drives it through its methods or by
// clicks on its QML elements, and reads the outcome from the properties of those elements and from
// the recorded signals. As TearDown checks the collected warnings, a fault inside the QML fails
// the test even when the C++ side looks right.
class HoverPanelWindowTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }
  QmlWarnings warnings;
  Strings strings = Strings::For(u"en"_s);
};

TEST_F(HoverPanelWindowTest, PlacementSitsBelowRightOfThePointerInsideTheWorkingArea) {
  const QRect area(0, 0, 1920, 1040);
  const struct {
    const char* name;
    QSize size;
    QPoint pointer;
    QPoint expected;
  } cases[] = {
      {"16 pixels below and right", {420, 200}, {500, 300}, {516, 316}},
      {"5 pixels from the right edge: the right edges touch", {420, 200}, {1915, 300}, {1500, 316}},
      {"near the bottom: the bottom edges touch", {420, 200}, {500, 1030}, {516, 840}},
      {"wider than the area: on its left edge", {2000, 200}, {500, 300}, {0, 316}},
  };
  // The panel starts 16 pixels right of and below the pointer and is then pushed back inside. For
  // the pointer at 1915, 1931 + 420 passes 1920, so x is 1920 - 420 = 1500; at 1030, 1046 + 200
  // passes 1040, so y is 840. A width of 2000 would give 1920 - 2000 = -80, and the left edge wins
  // with 0.
  for (const auto& c : cases) EXPECT_EQ(HoverPanelWindow::Placement(c.size, c.pointer, area), c.expected) << c.name;
  // Here 916 and 66 lie left of and above the area, so both are raised to its corner, which a
  // limit of plain zero would miss.
  EXPECT_EQ(HoverPanelWindow::Placement({420, 200}, {900, 50}, QRect(1000, 100, 800, 700)), QPoint(1000, 100))
      << "a working area away from the origin";
}

TEST_F(HoverPanelWindowTest, CoversItsEdgesOnlyWhileVisible) {
  HoverPanelWindow panel(strings);
  EXPECT_FALSE(panel.Covers(0, 0));
  panel.Show(u"Guten Morgen"_s, false, QString());
  ASSERT_TRUE(panel.IsVisible());
  // Read after Show, which places the panel.
  const QPoint at = panel.Window().position();
  // Position plus width, one more than QRect::right() would give. This edge still counts as
  // covered, and half a pixel further does not.
  const double right = at.x() + panel.Window().width();
  const double bottom = at.y() + panel.Window().height();
  EXPECT_TRUE(panel.Covers(at.x(), at.y()));
  EXPECT_TRUE(panel.Covers(right, bottom)) << "the right and bottom edges are covered";
  EXPECT_FALSE(panel.Covers(right + 0.5, bottom));
  EXPECT_FALSE(panel.Covers(at.x() - 1, at.y()));
  Click(panel.Element(u"Dismiss"_s));
  EXPECT_FALSE(panel.IsVisible()) << "the close button hides the panel";
  EXPECT_FALSE(panel.Covers(at.x(), at.y()));
}

TEST_F(HoverPanelWindowTest, PinTogglesAndUnpinIsQuiet) {
  HoverPanelWindow panel(strings);
  const auto asked = Record<bool>(&panel, &HoverPanelWindow::PinAsked);
  QQuickItem* root = panel.Element(u"Root"_s);
  EXPECT_EQ(root->property("pinBrush").toString(), u"OkBackBrush"_s);
  Click(panel.Element(u"Pin"_s));
  EXPECT_EQ(root->property("pinBrush").toString(), u"SelectedBrush"_s);
  Click(panel.Element(u"Pin"_s));
  EXPECT_EQ(*asked, (std::vector<bool>{true, false}));
  // Unpinned by a click, the button takes the hover brush, not the one it had at the start.
  EXPECT_EQ(root->property("pinBrush").toString(), u"HoverBrush"_s);
  panel.PinForTools();
  EXPECT_TRUE(panel.Pinned());
  panel.Unpin();
  EXPECT_FALSE(panel.Pinned());
  // The three are the two clicks and PinForTools, which does raise the signal; only Unpin changes
  // the state without one.
  EXPECT_EQ(asked->size(), 3U) << "unpinning raises nothing";
  EXPECT_EQ(root->property("pinBrush").toString(), u"HoverBrush"_s);
}

TEST_F(HoverPanelWindowTest, NoteAndDetectedLanguageLines) {
  HoverPanelWindow panel(strings);
  const struct {
    const char* name;
    QString reason;
    QString key;
  } notes[] = {
      {"an empty reason: the generic note", QString(), u"hover.panel.aiFallback"_s},
      {"a known reason", u"wrongTargetLanguage"_s, u"hover.panel.ai.wrongLanguage"_s},
      {"a reason without a row: the core's catch-all", u"somethingElse"_s, u"hover.panel.ai.badAnswer"_s},
  };
  // The same panel is used for all the reasons, so each Show must replace the note of the one
  // before.
  for (const auto& note : notes) {
    panel.Show(u"text"_s, true, note.reason);
    EXPECT_EQ(PanelText(panel, u"Fallback"_s), strings.get_Item(note.key)) << note.name;
    EXPECT_TRUE(panel.Element(u"Fallback"_s)->isVisible()) << note.name;
  }
  // The flag alone decides whether the note is seen: without it the line is hidden again.
  panel.Show(u"text"_s, false, QString());
  EXPECT_FALSE(panel.Element(u"Fallback"_s)->isVisible());

  panel.ShowDetectedSource(u"uk"_s, u"en"_s);
  EXPECT_TRUE(panel.Element(u"DetectedSource"_s)->isVisible());
  EXPECT_EQ(PanelText(panel, u"DetectedSource"_s), u"Detected: Ukrainian → English"_s);
  // An empty source code takes the line away, although a target is given.
  panel.ShowDetectedSource(QString(), u"en"_s);
  EXPECT_FALSE(panel.Element(u"DetectedSource"_s)->isVisible());
}

TEST_F(HoverPanelWindowTest, ImproveSwitchRaisesItsState) {
  HoverPanelWindow panel(strings);
  const auto changed = Record<bool>(&panel, &HoverPanelWindow::AiChanged);
  // The recording starts before this call, so the first value shows that a setting from code is
  // announced as well; the toggle then turns the switch off.
  panel.SetImproveAi(true);
  QMetaObject::invokeMethod(panel.Element(u"ImproveAi"_s), "toggle");
  EXPECT_EQ(*changed, (std::vector<bool>{true, false})) << "a setting from outside, then the user's click";
  const auto refresh = Record<bool>(&panel, &HoverPanelWindow::RefreshAsked);
  Click(panel.Element(u"Refresh"_s));
  EXPECT_EQ(refresh->size(), 1U);
}

TEST_F(HoverPanelWindowTest, NeverTakesTheFocus) {
  HoverPanelWindow panel(strings);
  panel.Show(u"text"_s, false, QString());
  // The flag is checked besides the active state, because an inactive window alone would not prove
  // that it refuses the focus.
  EXPECT_TRUE(panel.Window().flags().testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_FALSE(panel.Window().isActive());
}

TEST_F(HoverPanelWindowTest, DrawsEachStateInEachLanguage) {
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    const Strings table = Strings::For(language);
    // A new panel for each language, made after its table and so destroyed before it.
    HoverPanelWindow panel(table);
    for (const char* name : {"FromPicker", "ToPicker", "OriginalLabel", "DetectedSource", "ImproveAi", "Translation",
                             "Fallback", "Refresh", "Pin", "Dismiss"}) {
      // The tests find these elements by name, so a renamed or removed one is reported here by its
      // name.
      EXPECT_NE(panel.Element(QString::fromLatin1(name)), nullptr) << name;
    }
    EXPECT_EQ(panel.Element(u"Pin"_s)->property("tooltip").toString(), table.get_Item(u"hover.panel.pinTooltip"_s));
    panel.ShowOriginal(u"Доброго ранку, як справи?"_s);
    panel.Show(u"Good morning, how are you?"_s, false, QString());
    PanelSnapshot(panel.Window(), u"hover-panel-translation-"_s + language);
    // Set before the next Show, so the second picture holds the detected languages and the note
    // together, below the original text that is still there.
    panel.ShowDetectedSource(u"uk"_s, u"en"_s);
    panel.Show(u"Good morning, how are you?"_s, true, u"rewriter.timedOut"_s);
    PanelSnapshot(panel.Window(), u"hover-panel-note-"_s + language);
    // The panel is reused for the third picture, so the lines left by the earlier states are
    // emptied first; otherwise the hint would be drawn with them.
    panel.ShowOriginal(QString());
    panel.ShowDetectedSource(QString(), QString());
    panel.Show(table.get_Item(u"hover.reader.selectTextHint"_s), true, QString());
    // The language is part of the file name, so three states in three languages give nine pictures
    // and none overwrites another.
    PanelSnapshot(panel.Window(), u"hover-panel-hint-"_s + language);
  }
}

}  // namespace
