/*
 * Checks that the desk's clipboard and Qt's stay in step in both directions without echoing each
 * other's writes. The desk keeps a history of writes, so each test compares its length before and
 * after: one copy may add one entry. Desk changes reach Qt through posted events, which must be
 * delivered before Qt's text is read.
 */
#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include "Windows/WindowsClipboard.h"
#include "desk_fixture.h"

namespace {

using ClipboardBridgeTest = DeskTest;

// Delivers the waiting events first; without that Qt could still show the text from before.
QString ToolkitText() {
  QCoreApplication::sendPostedEvents();
  return QGuiApplication::clipboard()->text();
}

TEST_F(ClipboardBridgeTest, DeskWritesShowInTheToolkitWithoutComingBack) {
  const QString text = QString::fromUtf16(u"Grüße \U0001F600");
  ASSERT_TRUE(WindowsClipboard().TrySetText(text));
  const std::size_t writes = driver.ClipboardHistory().size();
  EXPECT_EQ(ToolkitText(), text);
  EXPECT_EQ(driver.ClipboardHistory().size(), writes) << "the bridged text came back as a write";

  // Another program's write, and one without text, which leaves no stale text behind.
  driver.SetClipboardText(u"theirs");
  EXPECT_EQ(ToolkitText(), u"theirs");
  driver.SetClipboardImage({0x89, 'P'});
  EXPECT_EQ(ToolkitText(), QString());
  // Only the two writes made by the driver were added.
  EXPECT_EQ(driver.ClipboardHistory().size(), writes + 2);
}

TEST_F(ClipboardBridgeTest, TheProgramsCopyIsItsDeskWriteAndOnlyOnce) {
  driver.SetClipboardText(u"before");
  // Called for its effect: the first text is bridged before the writes are counted.
  ToolkitText();
  const std::size_t writes = driver.ClipboardHistory().size();
  QGuiApplication::clipboard()->setText(QStringLiteral("copied in a field"));
  EXPECT_EQ(driver.ClipboardText(), u"copied in a field");
  ASSERT_EQ(driver.ClipboardHistory().size(), writes + 1);
  // The write must carry this process's id, as the program's own.
  EXPECT_EQ(driver.ClipboardHistory().back().writerPid, std::uint32_t(getpid()));
  EXPECT_EQ(ToolkitText(), u"copied in a field");
  EXPECT_EQ(driver.ClipboardHistory().size(), writes + 1) << "the desk wrote the program's copy back";

  // A busy clipboard refuses the program's write, as it refuses any.
  driver.HoldClipboard(1000);
  QGuiApplication::clipboard()->setText(QStringLiteral("refused"));
  EXPECT_EQ(driver.ClipboardText(), u"copied in a field");
}

TEST_F(ClipboardBridgeTest, AFreshDeskLeavesNoTextInTheToolkit) {
  QGuiApplication::clipboard()->setText(QStringLiteral("left by the last test"));
  // The reset also empties the history, so any entry found below would be an echo.
  desk::Desktop::Reset();
  EXPECT_EQ(ToolkitText(), QString());
  EXPECT_TRUE(driver.ClipboardHistory().empty()) << "the emptied toolkit clipboard came back as a write";
}

}  // namespace
