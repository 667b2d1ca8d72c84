#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QGuiApplication>

#include "Web/SelfUpdateWindow.h"
#include "await_task.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;

QQuickWindow* OpenQuestion(const QString& title) {
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->isVisible() && window->title() == title) return qobject_cast<QQuickWindow*>(window);
  }
  return nullptr;
}

void Snapshot(QQuickWindow& window, const QString& name) {
  const QString folder = QCoreApplication::applicationDirPath() + u"/web-snapshots"_s;
  QDir().mkpath(folder);
  EXPECT_TRUE(window.grabWindow().save(folder + u"/"_s + name + u".png"_s)) << name.toStdString();
}

// "install" answers true, "later" and closing false; the notes show as plain text when given.
TEST(SelfUpdateWindowTest, AsksInEachLanguageAndAnswersEachWay) {
  const struct {
    const char* name;
    const char* button;
    bool answer;
  } cases[] = {{"install", "Install", true}, {"later", "Later", false}, {"closed", nullptr, false}};
  for (const char* language : {"en", "ru", "uk"}) {
    const Strings strings = Strings::For(QString::fromLatin1(language));
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(language) + " " + c.name);
      const QmlWarnings warnings;
      const bool withNotes = std::string(c.name) != "later";
      const UpdateOffer offer{u"2.1.0"_s, u"https://x/setup.exe"_s, {}, withNotes ? u"<b>Faster</b> start"_s : QString(), 1};
      const QString title = strings.get_Item(u"settings.about.updateAvailable"_s).arg(u"2.1.0"_s);
      auto answer = SelfUpdateWindow::Ask(strings, offer);
      QQuickWindow* window = OpenQuestion(title);
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(window->width(), 480);
      auto* notes = window->findChild<QQuickItem*>(u"Notes"_s);
      EXPECT_EQ(notes->isVisible(), withNotes);
      EXPECT_EQ(notes->property("textFormat").toInt(), Qt::PlainText);
      EXPECT_EQ(window->findChild<QQuickItem*>(u"Install"_s)->property("text").toString(),
                strings.get_Item(u"settings.about.install"_s));
      if (std::string(c.name) != "closed") Snapshot(*window, u"self-update-"_s + QString::fromLatin1(language) +
                                                                 (withNotes ? u"-notes"_s : u"-plain"_s));
      if (c.button) {
        Click(window->findChild<QQuickItem*>(QString::fromLatin1(c.button)));
      } else {
        window->close();
      }
      EXPECT_EQ(Await(std::move(answer)), c.answer);
      EXPECT_EQ(OpenQuestion(title), nullptr);
      EXPECT_EQ(warnings.Text(), QString());
    }
  }
}

}  // namespace
