// The demonstrations' keyboard lessons while the program's own smart keyboard runs: what is typed
// into a lesson's practice field is the lesson's to decide, never repaired by the running keyboard.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Demonstrations/shown_demo_surface.h"
#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Shell/AppShell.h"
#include "Shell/SmartKeyboard/smart_keyboard_handled.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"
#include "qml_warnings.h"

namespace demo_keyboard_running_test {

using namespace Qt::StringLiterals;

class DemoKeyboardRunningTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    QFile::remove(AppFolders::InRoot(u"autokeyboard.json"_s));
    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
    features.Services->StartSmartKeyboard();
  }
  void TearDown() override {
    features.Windows->CloseForExit();
    features.Services->DisposeTranslatorAndKeyboard();
    shell.reset();
    features = {};
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DeskTest::TearDown();
  }

  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
};

TEST_F(DemoKeyboardRunningTest, ALessonsPracticeFieldIsLeftToTheLesson) {
  struct Case {
    const char* page;
    const char* toggle;  // the lesson's own check box, set as the case says
    bool on;
    std::vector<UINT> keys;
    QString shown;
  };
  const UINT space = VK_SPACE;
  const Case cases[] = {
      // The lesson converts the last word only on its button.
      {"lastWord", nullptr, false, {'G', 'H', 'B', 'D', 'T', 'N', space}, u"ghbdtn "_s},
      // The practised program excluded: the text stays as typed.
      {"exclusions", "appExcluded", true, {'G', 'H', 'B', 'D', 'T', 'N', space}, u"ghbdtn "_s},
      // Typo fixing switched off in the lesson.
      {"keyboardTypos", "fixTypos", false, {'H', 'L', 'E', 'P', space}, u"hlep "_s},
  };
  features.Windows->OpenDemo();
  ASSERT_TRUE(EventsUntil([] { return ShownDemoSurface() != nullptr; }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    QQuickItem* surface = ShownDemoSurface();
    ASSERT_TRUE(QMetaObject::invokeMethod(surface, "pageClicked", Q_ARG(QString, QString::fromLatin1(c.page))));
    QQuickItem* lesson = nullptr;
    ASSERT_TRUE(EventsUntil([&] {
      lesson = DrawnNamed(surface->window()->contentItem(), u"KeyboardLesson"_s);
      return lesson != nullptr && lesson->property("view").toMap().value(u"page"_s) == QString::fromLatin1(c.page);
    }));
    if (c.toggle != nullptr) {
      ASSERT_TRUE(QMetaObject::invokeMethod(lesson, "toggled", Q_ARG(QString, QString::fromLatin1(c.toggle)), Q_ARG(bool, c.on)));
    }
    QQuickItem* field = DrawnNamed(lesson, u"PracticeField"_s);
    ASSERT_NE(field, nullptr);
    field->setProperty("text", QString());  // the user empties the field

    QQuickWindow* window = surface->window();
    const HWND handle = NativeMethods::WindowHandleOf(*window);
    ASSERT_TRUE(NativeMethods::SetForegroundWindow(handle));
    driver.SetAppLayout(handle, 0x04090409);
    window->requestActivate();
    field->forceActiveFocus();
    ASSERT_TRUE(EventsUntil([&] { return field->hasActiveFocus(); }));
    driver.WaitInputIdle();
    for (const UINT key : c.keys) driver.Tap(key);
    ASSERT_TRUE(SmartKeyboardHandled(*features.Services));
    driver.WaitInputIdle();  // whatever the running keyboard typed has reached the window
    QCoreApplication::processEvents();
    EXPECT_EQ(field->property("text").toString().toStdString(), c.shown.toStdString());
  }
}

}  // namespace demo_keyboard_running_test
