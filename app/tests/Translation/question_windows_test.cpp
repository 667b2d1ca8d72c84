// The modal questions: what each answer gives, that closing is a no, and their drawing offscreen
// in each interface language ("translation-snapshots").
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Translation/Windows/QuestionWindows.h"
#include "await_task.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;

// The open question with this title.
QQuickWindow* Question(const QString& title) {
  // Questions answered in earlier rounds may still be listed under the same title, so hidden
  // windows are passed over. Gives null when no such question is open.
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->title() == title && window->isVisible()) return qobject_cast<QQuickWindow*>(window);
  }
  return nullptr;
}

QQuickItem* QuestionPart(QQuickWindow* window, const char* name) {
  // Searches the whole tree below the window by object name and gives null when nothing matches;
  // the callers use the result at once, so the name must exist.
  return window->findChild<QQuickItem*>(QString::fromLatin1(name));
}

// Each round starts the question, answers it through its window and only then awaits the task.
// This relies on AskAsync having opened the window by the time it returns its task.
TEST(QuestionWindowsTest, ConfirmingCancellingAndClosingAnswer) {
  QmlWarnings warnings;
  const Strings strings = Strings::For(u"en"_s);
  // Declared outside the loop so that it outlives each question it owns.
  QQuickWindow owner;
  // A null press stands for closing the window, which must give the same answer as Cancel.
  const struct {
    const char* name;
    const char* press;  // none closes the question
    bool expected;
  } cases[] = {{"confirmed", "Confirm", true}, {"cancelled", "Cancel", false}, {"closed", nullptr, false}};
  for (const auto& c : cases) {
    QCoro::Task<bool> answer = ConfirmWindow::AskAsync(&owner, strings, u"Delete?"_s, QString(), u"Delete"_s);
    QQuickWindow* question = Question(u"Delete?"_s);
    ASSERT_NE(question, nullptr) << c.name;
    EXPECT_FALSE(QuestionPart(question, "Message")->isVisible()) << "no message line without a message";
    // The cancel label comes from the string table, while the confirming label is passed in by the
    // caller.
    EXPECT_EQ(QuestionPart(question, "Cancel")->property("text").toString(), strings.get_Item(u"permissions.cancel"_s));
    if (c.press != nullptr) {
      Click(QuestionPart(question, c.press));
    } else {
      question->close();
    }
    // The question is already answered here, so awaiting only collects the result.
    EXPECT_EQ(Await(std::move(answer)), c.expected) << c.name;
  }
  EXPECT_EQ(warnings.Text(), QString());
}

TEST(QuestionWindowsTest, ANameIsTrimmedAndABlankOneIsNone) {
  QmlWarnings warnings;
  QQuickWindow owner;
  // "  My notes " comes back as "My notes". Three spaces trim to nothing, so the answer is no name
  // even though Confirm was pressed.
  for (const auto& [typed, expected] : {std::pair{u"  My notes "_s, std::optional<QString>(u"My notes"_s)},
                                        std::pair{u"   "_s, std::optional<QString>()}}) {
    QCoro::Task<std::optional<QString>> answer = AskNameWindow::AskAsync(&owner, u"Name"_s, u"Save"_s, u"Cancel"_s);
    QQuickWindow* question = Question(u"Name"_s);
    ASSERT_NE(question, nullptr);
    QuestionPart(question, "Name")->setProperty("text", typed);
    Click(QuestionPart(question, "Confirm"));
    EXPECT_EQ(Await(std::move(answer)), expected) << typed.toStdString();
  }
  EXPECT_EQ(warnings.Text(), QString());
}

// The key pressed on the open question, which it must answer; closed after, so that a question the
// key left open answers as closed instead of waiting.
void Press(QQuickWindow* window, int key) {
  // The key is expected to take effect before this returns, as the visibility is checked straight
  // after.
  PressKey(window, key);
  // An EXPECT and not an ASSERT, so that the close below still runs when the key did nothing.
  EXPECT_FALSE(window->isVisible()) << "the key left the question open: " << key;
  window->close();
}

TEST(QuestionWindowsTest, ReturnConfirmsAndEscapeCancelsEachQuestion) {
  QmlWarnings warnings;
  const Strings strings = Strings::For(u"en"_s);
  QQuickWindow owner;
  // Return and the keypad's Enter are different keys in Qt, so both are tried. The casts give the
  // pairs the plain int that Press takes.
  for (const auto& [key, expected] : {std::pair{int(Qt::Key_Return), true}, std::pair{int(Qt::Key_Enter), true},
                                      std::pair{int(Qt::Key_Escape), false}}) {
    QCoro::Task<bool> answer = ConfirmWindow::AskAsync(&owner, strings, u"Delete?"_s, u"For good."_s, u"Delete"_s);
    QQuickWindow* question = Question(u"Delete?"_s);
    ASSERT_NE(question, nullptr);
    Press(question, key);
    EXPECT_EQ(Await(std::move(answer)), expected) << key;
  }
  // Return gives the trimmed "Ann". Escape gives no name, although the same text was typed into
  // the field.
  for (const auto& [key, expected] : {std::pair{int(Qt::Key_Return), std::optional<QString>(u"Ann"_s)},
                                      std::pair{int(Qt::Key_Escape), std::optional<QString>()}}) {
    QCoro::Task<std::optional<QString>> answer = AskNameWindow::AskAsync(&owner, u"Name"_s, u"Save"_s, u"Cancel"_s);
    QQuickWindow* question = Question(u"Name"_s);
    ASSERT_NE(question, nullptr);
    QuestionPart(question, "Name")->setProperty("text", u" Ann "_s);
    Press(question, key);
    EXPECT_EQ(Await(std::move(answer)), expected) << key;
  }
  EXPECT_EQ(warnings.Text(), QString());
}

TEST(QuestionWindowsDrawing, DrawsEachQuestionInEachLanguage) {
  QmlWarnings warnings;
  QQuickWindow owner;
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    const Strings table = Strings::For(language);
    // Finds the question by its title, so it must be called after AskAsync has opened it and with
    // the same table entry as its title.
    const auto shot = [&language](const QString& title, const QString& state) {
      QQuickWindow* question = Question(title);
      ASSERT_NE(question, nullptr);
      QCoreApplication::processEvents();
      const QImage image = question->grabWindow();
      ASSERT_FALSE(image.isNull());
      const QString folder = QCoreApplication::applicationDirPath() + u"/translation-snapshots"_s;
      QDir().mkpath(folder);
      EXPECT_TRUE(image.save(folder + u"/question-"_s + state + u"-"_s + language + u".png"_s));
      // Cancelling ends the question, which lets the await after each shot finish and keeps the
      // window out of the next search.
      Click(QuestionPart(question, "Cancel"));
    };
    QCoro::Task<bool> confirm = ConfirmWindow::AskAsync(&owner, table, table.get_Item(u"wordLookup.overwriteTitle"_s),
                                                        table.get_Item(u"wordLookup.overwriteMessage"_s),
                                                        table.get_Item(u"wordLookup.overwriteConfirm"_s));
    shot(table.get_Item(u"wordLookup.overwriteTitle"_s), u"confirm"_s);
    EXPECT_FALSE(Await(std::move(confirm)));
    // Unlike the confirming question, this one takes no string table: its title and both button
    // labels are passed in.
    QCoro::Task<std::optional<QString>> name =
        AskNameWindow::AskAsync(&owner, table.get_Item(u"wordLookup.saveTitle"_s), table.get_Item(u"wordLookup.saveConfirm"_s),
                                table.get_Item(u"wordLookup.cancel"_s));
    shot(table.get_Item(u"wordLookup.saveTitle"_s), u"name"_s);
    EXPECT_EQ(Await(std::move(name)), std::nullopt);
  }
  // Checked once after the loop, so a warning from any of the three languages fails the test.
  EXPECT_EQ(warnings.Text(), QString());
}

}  // namespace
