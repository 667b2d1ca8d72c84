// The shell's smart keyboard while a dictation is under way, on the desk: it asks whether the
// program is busy at the moment a word ends.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <atomic>

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/LayoutFix.h"
#include "Shell/SmartKeyboard/SmartKeyboardServices.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"

namespace {

using namespace Qt::StringLiterals;

class SmartKeyboardBusyTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    // A lexicon image holding no word: the core keeps it in place of whatever an earlier test loaded.
    QByteArray empty(36, '\0');
    empty[0] = 3;
    for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
      ASSERT_TRUE(CoreBridge::LayoutFixLexiconLoad(language, empty)) << language.toStdString();
    }
    QFile::remove(AppFolders::InRoot(u"autokeyboard.json"_s));
    services.StartSmartKeyboard();
  }
  void TearDown() override {
    services.DisposeTranslatorAndKeyboard();
    QThreadPool::globalInstance()->waitForDone();
    DeskTest::TearDown();
  }

  void Tap(const char* keys) {
    for (const char* key = keys; *key != 0; ++key) driver.Tap(*key == ' ' ? VK_SPACE : static_cast<UINT>(*key));
  }

  std::atomic<bool> busy{false};
  SmartKeyboardServices services{std::make_shared<ShellServices>(),
                                 {nullptr, [this] { return busy.load(); }, nullptr, nullptr}};
};

// A dictation that begins just before a word ends keeps the smart keyboard off that word, even
// while the interface thread has not run since; once it is over, the same word is repaired.
TEST_F(SmartKeyboardBusyTest, AWordEndingJustAfterADictationBeganIsLeftAlone) {
  const desk::App notepad = driver.Notepad();
  const auto field = driver.AddField(notepad.window, {});
  driver.SetAppLayout(notepad.window, 0x04090409);
  driver.WaitInputIdle();
  const auto text = [&] { return QString::fromStdU16String(driver.FieldText(field)).toStdString(); };
  Tap("GHBDTN");
  ASSERT_TRUE(EventsUntil([&] { return driver.FieldText(field) == u"ghbdtn"; })) << text();

  busy = true;
  Tap(" ");
  // The word's end is decided on the smart keyboard's own thread; the interface thread runs again
  // only afterwards, long enough for a repair to show.
  driver.WaitInputIdle();
  QThread::msleep(300);
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 1500) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(driver.FieldText(field), u"ghbdtn ") << text();

  busy = false;
  driver.SetAppLayout(notepad.window, 0x04090409);
  Tap("GHBDTN ");
  EXPECT_TRUE(EventsUntil([&] { return driver.FieldText(field) == u"ghbdtn привет "; })) << text();
}

}  // namespace
