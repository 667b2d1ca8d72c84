/*
 * Tests the screenshot picker through the bug report form that hosts it, with a simulated desktop
 * in place of the real clipboard and shell. A test opens the form, fills the clipboard or the list
 * of chosen files through the driver and fixture, runs one of the picker's ways in and then reads
 * the draft's screenshots and the status line. The ways in are coroutines, so their results count
 * only after Await, while checks made before it look at the state in between. Images are told
 * apart by their single colour.
 */
#include <gmock/gmock.h>

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QSemaphore>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <memory>

#include "Reports/BugReportWindow.h"
#include "Reports/reports_fixture.h"
#include "Reports/reports_snapshot.h"
#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/Driver.h"
#include "Windows/Win32/Win32Constants.h"
#include "Web/web_surfaces.h"
#include "await_task.h"
#include "qml_warnings.h"

namespace {

// One flat colour lets a test recognise an image by its pixel at 0,0. That works exactly for PNG,
// which is lossless; the JPG is checked by its type instead.
QByteArray PickerTestImage(QColor colour, const char* format = "PNG") {
  QImage image(48, 32, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

std::vector<BYTE> ByteVector(const QByteArray& data) { return {data.begin(), data.end()}; }

// The picker inside its real host, the bug report form, on a fresh desk whose clipboard the tests
// fill as other programs would.
class ScreenshotPickerTest : public ReportsFixture {
 protected:
  // The members are already built when this body runs, so the desk is reset after the driver is
  // made but before a test uses it.
  ScreenshotPickerTest() {
    desk::Desktop::Reset();
    driver.SetProfile((folder.path() + QStringLiteral("/profile")).toStdString());
  }
  // Closes what a test left open. The pointer is null when the test has already let its window go.
  ~ScreenshotPickerTest() override {
    if (window) window->Close();
  }
  void Open() {
    BugReportWindow::Actions actions;
    // Stands in for the file dialog. The list is read when the picker asks, so a test may fill it
    // after Open.
    actions.ChooseFiles = [this](QString, QStringList) -> QCoro::Task<QStringList> { co_return chosen; };
    window = std::make_unique<BugReportWindow>(strings, Session(), true, true, std::move(actions));
    window->Show();
  }
  // The file is closed when it goes out of scope, so its bytes are on disk before the caller uses
  // the path.
  QString File(const QString& name, const QByteArray& bytes) const {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  ScreenshotPicker& Picker() const { return window->Picker(); }
  // A reference to the live draft, not a copy: it shows what the form would send at that moment.
  QList<Screenshot>& Attached() const { return window->Form().Session().Draft.Screenshots; }
  QQuickItem* Item() const { return window->Root()->findChild<QQuickItem*>(QStringLiteral("ScreenshotPicker")); }
  QString Status() const { return Item()->property("status").toString(); }
  QString Text(const char* key) const { return strings.get_Item(QString::fromLatin1(key)); }
  // Whether the key was taken is known at once, but the paste it starts goes on, so this waits
  // until the picker is idle before the draft is looked at.
  static bool CtrlV(ScreenshotPicker& picker) {
    const QKeyEvent key(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    const bool taken = picker.HandleKey(key);
    EXPECT_TRUE(EventsUntil([&] { return !picker.Busy(); }));
    return taken;
  }

  // Members are destroyed from the last to the first, so the window goes before the strings,
  // driver and folder it works with.
  QTemporaryDir folder;
  desk::Driver driver;
  Strings strings = Strings::For(QStringLiteral("en"));
  QStringList chosen;
  std::unique_ptr<BugReportWindow> window;
};

TEST_F(ScreenshotPickerTest, CtrlVTakesOnlyAnImageAndLeavesTextToTheFocusedBox) {
  Open();
  // The bytes are "hi" in little-endian UTF-16 with its closing zero, which is how Windows keeps
  // text on the clipboard.
  driver.SetClipboard({{CF_UNICODETEXT, {'h', 0, 'i', 0, 0, 0}}, {driver.ClipboardFormat(u"PNG"), ByteVector(PickerTestImage(Qt::red))}});
  EXPECT_FALSE(CtrlV(Picker())) << "text beside the image pastes as text";
  const QString file = File(QStringLiteral("copied.png"), PickerTestImage(Qt::blue));
  driver.SetClipboardFiles({file.toStdU16String()});
  EXPECT_FALSE(CtrlV(Picker())) << "copied files are no image";
  EXPECT_TRUE(Attached().isEmpty());

  driver.SetClipboardImage(ByteVector(PickerTestImage(Qt::green)));
  EXPECT_TRUE(CtrlV(Picker()));
  ASSERT_EQ(Attached().size(), 1);
  // The draft holds encoded bytes, so they are decoded to compare the colour.
  EXPECT_EQ(QImage::fromData(Attached()[0].Data).pixelColor(0, 0), QColor(Qt::green));
  EXPECT_EQ(Picker().Shown(), 1);
}

// The cases run in order on one picker, so the counts add up: 0, 0, 0, then 1 for the image, and
// still 1 after the refused text file.
TEST_F(ScreenshotPickerTest, ThePasteButtonTakesCopiedFilesAndSaysWhyOneWasRefused) {
  Open();
  struct Case {
    const char* what;
    std::function<void()> fill;
    qsizetype attached;
    QString status;
  };
  const QString image = File(QStringLiteral("shot.jpg"), PickerTestImage(Qt::blue, "JPG"));
  const QString text = File(QStringLiteral("notes.txt"), "not an image");
  // The empty status in the fourth case shows that a paste that works clears the message left by
  // the one before.
  const Case cases[] = {
      {"nothing on the clipboard", [&] { driver.SetClipboard({}); }, 0, Text("reports.screenshot.clipboardEmpty")},
      {"only text", [&] { driver.SetClipboardText(u"words"); }, 0, Text("reports.screenshot.clipboardEmpty")},
      {"a folder", [&] { driver.SetClipboardFiles({folder.path().toStdU16String()}); }, 0,
       Text("reports.screenshot.clipboardEmpty")},
      {"an image file", [&] { driver.SetClipboardFiles({image.toStdU16String()}); }, 1, QString()},
      {"a text file", [&] { driver.SetClipboardFiles({text.toStdU16String()}); }, 1,
       Text("bugReport.error.badScreenshotType")},
  };
  for (const Case& one : cases) {
    one.fill();
    Await(Picker().PasteAsync());
    EXPECT_EQ(Attached().size(), one.attached) << one.what;
    EXPECT_EQ(Status(), one.status) << one.what;
  }
  // The type is that of the JPG file; the picker does not turn it into a PNG.
  EXPECT_EQ(Attached()[0].MimeType, QStringLiteral("image/jpeg"));
}

TEST_F(ScreenshotPickerTest, AFullPickerHidesItsWaysInAndRemovingOneBringsThemBack) {
  Open();
  chosen = {File(QStringLiteral("a.png"), PickerTestImage(Qt::red)), File(QStringLiteral("b.png"), PickerTestImage(Qt::green)),
            File(QStringLiteral("c.png"), PickerTestImage(Qt::blue)), File(QStringLiteral("d.png"), PickerTestImage(Qt::black)),
            File(QStringLiteral("e.png"), PickerTestImage(Qt::white))};
  // Two images are in before five files are chosen, so there is room for one: a.png, the red one,
  // is taken.
  Await(Picker().TakeAsync(PickerTestImage(Qt::yellow)));
  Await(Picker().TakeAsync(PickerTestImage(Qt::cyan)));
  Await(Picker().ChooseFileAsync());
  ASSERT_EQ(Attached().size(), 3) << "one chosen file fills the picker; the rest are left";
  EXPECT_EQ(QImage::fromData(Attached()[2].Data).pixelColor(0, 0), QColor(Qt::red));
  EXPECT_TRUE(Picker().IsFull());
  EXPECT_FALSE(DrawnNamed(Item(), QStringLiteral("ScreenshotButtons"))->isVisible());
  EXPECT_FALSE(DrawnNamed(Item(), QStringLiteral("ScreenshotDropHint"))->isVisible());
  driver.SetClipboardImage(ByteVector(PickerTestImage(Qt::magenta)));
  // A full picker leaves the key alone even with an image on the clipboard.
  EXPECT_FALSE(CtrlV(Picker()));
  ReportsSnapshot(window->Window(), QStringLiteral("picker-en-full"));

  // Index 1 is the cyan image. Yellow stays first and red moves up from 2 to 1.
  Click(DrawnNamed(Item(), QStringLiteral("ScreenshotRemove.1")));
  ASSERT_EQ(Attached().size(), 2);
  EXPECT_EQ(QImage::fromData(Attached()[0].Data).pixelColor(0, 0), QColor(Qt::yellow));
  EXPECT_EQ(QImage::fromData(Attached()[1].Data).pixelColor(0, 0), QColor(Qt::red));
  EXPECT_TRUE(DrawnNamed(Item(), QStringLiteral("ScreenshotButtons"))->isVisible());
  // An index past the end changes nothing.
  Picker().Remove(7);
  EXPECT_EQ(Attached().size(), 2);
}

TEST_F(ScreenshotPickerTest, ASnipIsTakenFromTheClipboardAndTheWindowComesBack) {
  Open();
  driver.SetClipboardImage(ByteVector(PickerTestImage(Qt::gray)));  // there before the snip: not taken
  // The coroutine runs up to its first wait within this call, so the minimised window, the opened
  // address and the hint can be checked straight away.
  auto snip = Picker().SnipAsync();
  EXPECT_TRUE(window->Window().windowStates() & Qt::WindowMinimized);
  const auto opened = driver.OpenedUris();
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back(), u"ms-screenclip:");
  EXPECT_EQ(Status(), Text("reports.screenshot.snipHint"));
  QElapsedTimer waited;
  waited.start();
  ASSERT_TRUE(EventsUntil([&] { return waited.elapsed() > 900; }));  // two polls see the old image only
  EXPECT_TRUE(Attached().isEmpty());
  // Only an image that comes after the start counts as the snip.
  driver.SetClipboardImage(ByteVector(PickerTestImage(Qt::darkRed)));
  Await(std::move(snip));
  ASSERT_EQ(Attached().size(), 1);
  EXPECT_EQ(QImage::fromData(Attached()[0].Data).pixelColor(0, 0), QColor(Qt::darkRed));
  EXPECT_FALSE(window->Window().windowStates() & Qt::WindowMinimized);
  EXPECT_FALSE(Picker().Busy());

  // When the snipping tool cannot be started the snip ends by itself, with a message and the
  // window back in place.
  driver.FailShellExecute(true);
  Await(Picker().SnipAsync());
  EXPECT_EQ(Status(), Text("reports.screenshot.snipFailed"));
  EXPECT_FALSE(window->Window().windowStates() & Qt::WindowMinimized);
}

TEST_F(ScreenshotPickerTest, APickerThatLeavesEndsItsReadsAndItsSnipAndTheWindowComesBack) {
  Open();
  // A chosen file is read off the interface thread; the picker leaving meanwhile takes nothing.
  // Every thread of the pool is held until the picker has left, so the read waits in the pool's
  // queue however soon an idle thread would have read the small file.
  const auto held = std::make_shared<QSemaphore>();
  const int threads = QThreadPool::globalInstance()->maxThreadCount();
  for (int i = 0; i < threads; ++i) QThreadPool::globalInstance()->start([held] { held->acquire(); });
  chosen = {File(QStringLiteral("a.png"), PickerTestImage(Qt::red))};
  auto choosing = Picker().ChooseFileAsync();
  // With all threads held the read cannot have run on the pool, so an attached image here would
  // have been read on this thread.
  EXPECT_TRUE(Attached().isEmpty()) << "the file was read on the interface thread";
  Picker().Leave();
  // The order matters: the picker leaves first, then one permit for each held thread lets the
  // queued read run, and its result must be dropped.
  held->release(threads);
  Await(std::move(choosing));
  EXPECT_TRUE(Attached().isEmpty());

  window->Close();
  Open();
  auto snip = Picker().SnipAsync();
  ASSERT_TRUE(window->Window().windowStates() & Qt::WindowMinimized);
  // No image ever comes for this snip, so it is leaving that ends the wait and restores the
  // window.
  Picker().Leave();
  Await(std::move(snip));
  EXPECT_FALSE(window->Window().windowStates() & Qt::WindowMinimized);
}

TEST_F(ScreenshotPickerTest, ThePickerDrawsWithoutWarningsInEachLanguage) {
  InEachLanguage([&](const Strings& texts, const QString& language) {
    strings = texts;
    Open();
    Await(Picker().TakeAsync(PickerTestImage(Qt::darkCyan)));
    Await(Picker().TakeAsync(PickerTestImage(Qt::darkMagenta)));
    // Pasting from an empty clipboard brings up a status message, so the snapshot shows that line
    // next to the two shots.
    driver.SetClipboard({});
    Await(Picker().PasteAsync());
    ReportsSnapshot(window->Window(), QStringLiteral("picker-") + language + QStringLiteral("two-shots"));
    window->Close();
    // The window is let go before the next pass replaces the strings it was built with.
    window.reset();
  });
}

}  // namespace
