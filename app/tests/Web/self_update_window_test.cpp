/*
 * Opens the update question, finds its window among the application's top-level windows and
 * answers it by a click or by closing it. Ask returns a task that finishes with the answer, and
 * the window has to be gone afterwards. This runs for three ways of answering in each language.
 */
#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>

#include "Web/SelfUpdateWindow.h"
#include "await_task.h"
#include "web_surfaces.h"

namespace {

using namespace Qt::StringLiterals;

// Ask hands out just its task, so the window is looked up by title. Hidden windows are skipped,
// because a closed one may stay in the list until it is deleted.
QQuickWindow* OpenUpdateQuestion(const QString& title) {
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->isVisible() && window->title() == title) return qobject_cast<QQuickWindow*>(window);
  }
  return nullptr;
}

// "install" answers true, "later" and closing false; the notes show as plain text when given.
TEST(SelfUpdateWindowTest, AsksInEachLanguageAndAnswersEachWay) {
  const struct {
    const char* name;
    const char* button;
    bool answer;
  } cases[] = {{"install", "Install", true}, {"later", "Later", false}, {"closed", nullptr, false}};
  InEachLanguage([&cases](const Strings& strings, const QString& prefix) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      const bool withNotes = std::string(c.name) != "later";
      // The notes contain markup on purpose: as plain text the tags are shown literally and not
      // interpreted.
      const UpdateOffer offer{u"2.1.0"_s, u"https://x/setup.exe"_s, {}, withNotes ? u"<b>Faster</b> start"_s : QString(), 1};
      const QString title = strings.get_Item(u"settings.about.updateAvailable"_s).arg(u"2.1.0"_s);
      auto answer = SelfUpdateWindow::Ask(strings, offer);
      QQuickWindow* window = OpenUpdateQuestion(title);
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(window->width(), 480);
      auto* notes = window->findChild<QQuickItem*>(u"Notes"_s);
      EXPECT_EQ(notes->isVisible(), withNotes);
      EXPECT_EQ(notes->property("textFormat").toInt(), Qt::PlainText);
      EXPECT_EQ(window->findChild<QQuickItem*>(u"Install"_s)->property("text").toString(),
                strings.get_Item(u"settings.about.install"_s));
      // The "closed" round looks the same as "install" and would write a picture of the same name.
      if (std::string(c.name) != "closed") WebSnapshot(*window, u"self-update-"_s + prefix +
                                                                 (withNotes ? u"notes"_s : u"plain"_s));
      if (c.button) {
        Click(window->findChild<QQuickItem*>(QString::fromLatin1(c.button)));
      } else {
        window->close();
      }
      EXPECT_EQ(Await(std::move(answer)), c.answer);
      // The rounds share one title, so a window left open could be mistaken for the next round's.
      EXPECT_EQ(OpenUpdateQuestion(title), nullptr);
    }
  });
}

}  // namespace
