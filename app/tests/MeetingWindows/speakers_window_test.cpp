// The speakers dialog: its rows from the roster, adding and removing rows, the names it answers
// and the none of every other close, through AskAsync too; drawn offscreen in each interface
// language ("meeting-snapshots").
#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <optional>

#include "MeetingWindows/SpeakersWindow.h"
#include "MeetingWindows/meeting_snapshots.h"
#include "await_task.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;
using Names = SpeakersWindow::Names;

// Finds a part by its object name inside one row, since the same names occur in every row.
QQuickItem* RowPart(QQuickItem* row, const char* name) { return row->findChild<QQuickItem*>(QString::fromLatin1(name)); }
QString TextOf(QQuickItem* item) { return item->property("text").toString(); }

// Each test builds its own window, because the roster and the names are given to the constructor;
// only the strings and the warnings are shared.
class SpeakersWindowTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  // Lists the speaker numbers in the order of the rows, so one comparison checks both which rows
  // exist and how they are sorted.
  std::vector<int> Numbers(const SpeakersWindow& window) {
    std::vector<int> numbers;
    for (const QQuickItem* row : window.Rows()) numbers.push_back(row->property("number").toInt());
    return numbers;
  }

  QmlWarnings warnings;
  Strings strings = Strings::For(u"en"_s);
};

TEST_F(SpeakersWindowTest, RowsFollowTheRosterInNumberOrderWithTheirNames) {
  // A roster entry pairs a speaker's number with the count of their lines. The entries are given
  // out of order, and the name for 9 has no roster entry, so it gets no row.
  SpeakersWindow window(strings, {{4, 2}, {1, 7}}, {{4, u"Olena"_s}, {9, u"Nobody"_s}});
  ASSERT_EQ(Numbers(window), (std::vector<int>{1, 4}));
  QQuickItem* first = window.Rows().front();
  EXPECT_EQ(TextOf(RowPart(first, "Label")), strings.get_Item(u"overlay.meeting.speaker"_s).arg(1));
  EXPECT_EQ(TextOf(RowPart(first, "Name")), QString());
  EXPECT_EQ(TextOf(RowPart(first, "Lines")), strings.get_Item(u"meeting.speakers.roster.lines"_s).arg(7));
  EXPECT_EQ(RowPart(first, "Name")->property("placeholderText").toString(),
            strings.get_Item(u"meeting.speakers.roster.namePlaceholder"_s));
  // The button shows the minus sign U+2212, not the hyphen of the keyboard.
  EXPECT_EQ(TextOf(RowPart(first, "Remove")), u"\u2212"_s);
  EXPECT_EQ(TextOf(RowPart(window.Rows().back(), "Name")), u"Olena"_s);
  EXPECT_FALSE(window.Element(u"Empty"_s)->isVisible());

  // A new row takes the highest number plus one: after 1 and 4 it is 5, and the gaps at 2 and 3
  // stay open. It starts with 0 lines.
  Click(window.Element(u"Add"_s));
  EXPECT_EQ(Numbers(window), (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(TextOf(RowPart(window.Rows().back(), "Lines")), strings.get_Item(u"meeting.speakers.roster.lines"_s).arg(0));
}

TEST_F(SpeakersWindowTest, AnEmptyRosterShowsTheEmptyNoticeUntilARowIsAdded) {
  SpeakersWindow window(strings, {}, {});
  window.Window().show();
  QQuickItem* empty = window.Element(u"Empty"_s);
  EXPECT_TRUE(empty->isVisible());
  EXPECT_EQ(TextOf(empty), strings.get_Item(u"meeting.speakers.roster.empty"_s));
  // With no rows to count from, the numbering starts at 1.
  window.AddRow();
  EXPECT_EQ(Numbers(window), (std::vector<int>{1}));
  EXPECT_FALSE(empty->isVisible());
}

TEST_F(SpeakersWindowTest, RemovingEveryRowShowsTheEmptyNoticeAndConfirmAnswersNoNames) {
  SpeakersWindow window(strings, {{1, 3}, {2, 1}}, {{1, u"Ira"_s}});
  // The loop asks for the rows again at each turn, because a click on Remove shortens the list and
  // the row it belonged to is gone.
  window.Window().show();
  while (!window.Rows().isEmpty()) Click(RowPart(window.Rows().front(), "Remove"));
  EXPECT_TRUE(window.Element(u"Empty"_s)->isVisible());
  Click(window.Element(u"Confirm"_s));
  // The answer has two levels: the outer optional tells whether the dialog was answered at all,
  // the inner one whether it gave names or none.
  ASSERT_TRUE(window.Answer().has_value());
  // Confirming without rows gives an empty set of names, which differs from the none of a
  // cancelled dialog.
  EXPECT_EQ(*window.Answer(), std::optional<Names>(Names{}));
}

TEST_F(SpeakersWindowTest, ConfirmAnswersEveryRowTrimmedOnceAndCloses) {
  SpeakersWindow window(strings, {{1, 3}, {2, 1}, {3, 4}}, {{1, u"Ira"_s}, {3, u"Max"_s}});
  window.Window().show();
  // Rows are picked by position, so index 2 is speaker 3. Both texts are set before the removal,
  // which would shift the positions.
  RowPart(window.Rows()[0], "Name")->setProperty("text", u"  Iryna \t"_s);
  RowPart(window.Rows()[2], "Name")->setProperty("text", u"   "_s);
  Click(RowPart(window.Rows()[1], "Remove"));
  Click(window.Element(u"Confirm"_s));
  // The dialog is already answered, so this click must not turn the names into none.
  Click(window.Element(u"Cancel"_s));
  ASSERT_TRUE(window.Answer().has_value());
  // Speaker 1 is trimmed to "Iryna". Speaker 3 stays with an empty name because its row is still
  // there, while speaker 2 is missing because its row was removed.
  EXPECT_EQ(*window.Answer(), std::optional<Names>(Names{{1, u"Iryna"_s}, {3, QString()}}));
  EXPECT_FALSE(window.Window().isVisible());
}

TEST_F(SpeakersWindowTest, CancelOrAnyOtherCloseAnswersNone) {
  // The button and the window's own close must end in the same answer, an outer value that holds
  // none.
  for (const bool cancel : {true, false}) {
    SpeakersWindow window(strings, {{1, 3}}, {});
    window.Window().show();
    if (cancel) {
      Click(window.Element(u"Cancel"_s));
    } else {
      window.Window().close();
    }
    ASSERT_TRUE(window.Answer().has_value()) << cancel;
    EXPECT_EQ(*window.Answer(), std::nullopt) << cancel;
  }
}

// The empty roster leaves no name box that could take the key, so the keys have to work on the
// window itself. Return gives an empty set of names and Escape gives none.
TEST_F(SpeakersWindowTest, ReturnConfirmsAndEscapeCancelsBeforeAnyBoxHasTheFocus) {
  for (const auto& [key, expected] : {std::pair{int(Qt::Key_Return), std::optional<Names>(Names{})},
                                      std::pair{int(Qt::Key_Escape), std::optional<Names>()}}) {
    SpeakersWindow window(strings, {}, {});
    window.Window().show();
    PressKey(&window.Window(), key);
    ASSERT_TRUE(window.Answer().has_value()) << key;
    EXPECT_EQ(*window.Answer(), expected) << key;
  }
}

// The open speakers dialog among the application's windows.
QQuickItem* OpenDialogPart(const char* name) {
  // AskAsync does not hand out its window, so the dialog is looked up among the application's
  // windows. Hidden ones are skipped, as a dialog from an earlier call may still be listed.
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    auto* quick = qobject_cast<QQuickWindow*>(window);
    if (quick == nullptr || !quick->isVisible()) continue;
    if (QQuickItem* found = quick->findChild<QQuickItem*>(QString::fromLatin1(name))) {
      // Other windows can have a part with the same name; only the one that also has "Rows" is the
      // speakers dialog.
      if (quick->findChild<QQuickItem*>(u"Rows"_s) != nullptr) return found;
    }
  }
  return nullptr;
}

TEST_F(SpeakersWindowTest, AskAsyncAnswersWhatTheDialogAnsweredAndTellsWhereItOpened) {
  QQuickWindow owner;
  owner.setGeometry(100, 100, 800, 600);
  owner.show();
  const Names names{{2, u"Olena"_s}};
  std::vector<QRect> opened;
  const SpeakersWindow::OnOpened onOpened = [&opened](const QRect& rect) {
    opened.push_back(rect);
    // The click is queued so that it comes after this callback has returned, when the dialog has
    // finished opening.
    QMetaObject::invokeMethod(OpenDialogPart("Confirm"), "clicked", Qt::QueuedConnection);
  };
  // Await runs the task to its end, and the queued click is what ends it. The unchanged name of
  // speaker 2 comes back as the answer.
  const std::optional<Names> confirmed =
      Await(SpeakersWindow::AskAsync(&owner, strings, {{2, 5}}, &names, onOpened));
  EXPECT_EQ(confirmed, std::optional<Names>(Names{{2, u"Olena"_s}}));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].width(), SpeakersWindow::Width);
  EXPECT_GT(opened[0].height(), 0);
  // A centre is rounded to whole pixels: the owner spans 100 to 899, which gives 499. Hence the
  // tolerance of 1.
  EXPECT_NEAR(opened[0].center().x(), owner.geometry().center().x(), 1) << "centred on its owner";

  const SpeakersWindow::OnOpened close = [](const QRect&) {
    QMetaObject::invokeMethod(OpenDialogPart("Cancel"), "clicked", Qt::QueuedConnection);
  };
  // The same call ended by Cancel gives none, although a name was filled in.
  EXPECT_EQ(Await(SpeakersWindow::AskAsync(&owner, strings, {{2, 5}}, &names, close)), std::nullopt);
  // An empty roster is allowed, but the names must be given; a null pointer ends in this
  // exception.
  EXPECT_THROW(Await(SpeakersWindow::AskAsync(&owner, strings, {}, nullptr)), std::invalid_argument);
}

TEST(SpeakersWindowDrawing, DrawsEachStateInEachLanguage) {
  QmlWarnings warnings;
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    const Strings table = Strings::For(language);
    SpeakersWindow named(table, {{1, 12}, {2, 5}, {3, 1}}, {{1, u"Olena"_s}});
    for (const char* name : {"Headline", "Notice", "Rows", "Empty", "Add", "Cancel", "Confirm"}) {
      EXPECT_NE(named.Element(QString::fromLatin1(name)), nullptr) << name;
    }
    SnapshotMeetingWindow(named.Window(), u"speakers"_s, u"roster"_s, language);
    // The counts of 12, 5 and 1 lines take one column: the name boxes end alike, and no count
    // touches its remove button.
    std::optional<double> boxEnd;
    // The first row sets the mark and the later rows are held to it, so the test needs no fixed
    // width that would change with the language.
    for (QQuickItem* row : named.Element(u"Rows"_s)->childItems()) {
      const auto part = [row](const char* name) { return row->findChild<QQuickItem*>(QString::fromLatin1(name)); };
      const double end = part("Name")->x() + part("Name")->width();
      if (!boxEnd) boxEnd = end;
      EXPECT_EQ(end, *boxEnd) << language.toStdString();
      // At least 6 must stay free between the right end of the count and the left edge of the
      // button.
      EXPECT_GE(part("Remove")->x() - (part("Lines")->x() + part("Lines")->width()), 6) << language.toStdString();
    }
    // Fails when the loop found no rows, which would otherwise pass without having compared
    // anything.
    EXPECT_TRUE(boxEnd.has_value());
    SpeakersWindow empty(table, {}, {});
    SnapshotMeetingWindow(empty.Window(), u"speakers"_s, u"empty"_s, language);
  }
  EXPECT_EQ(warnings.Text(), QString());
}

}  // namespace
