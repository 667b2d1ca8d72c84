/*
 * Checks WindowsClipboard and ClipboardProbe against the simulated clipboard, which the driver can
 * fill, hold busy and inspect. Reads answer nullopt when their format is absent, and a write
 * replaces all that was there before.
 */
#include <unistd.h>

#include <chrono>

#include "Windows/Win32/Win32Constants.h"
#include "Windows/WindowsClipboard.h"
#include "desk_fixture.h"

namespace {

using WindowsClipboardTest = DeskTest;

TEST_F(WindowsClipboardTest, TextRoundTripsAsTheOnlyContent) {
  WindowsClipboard clipboard;
  EXPECT_EQ(clipboard.TryGetText(), std::nullopt);
  const UINT rtf = driver.ClipboardFormat(u"Rich Text Format");
  // Each byte becomes one character, so 0xE9 is read as U+00E9, and the closing zero is not part
  // of the text.
  driver.SetClipboard({{rtf, {'{', '\\', 'r', 't', 'f', '1', ' ', 0xE9, '}', 0}}});
  EXPECT_EQ(clipboard.TryGetRtf(), QString::fromUtf16(u"{\\rtf1 \u00E9}"));

  const DWORD before = driver.ClipboardSequence();
  const QString text = QString::fromUtf16(u"Grüße \U0001F600");
  EXPECT_TRUE(clipboard.TrySetText(text));
  EXPECT_GT(driver.ClipboardSequence(), before);
  EXPECT_EQ(driver.Clipboard().size(), 1u);  // the rich text is gone
  EXPECT_EQ(clipboard.TryGetText(), text);
  EXPECT_EQ(clipboard.TryGetRtf(), std::nullopt);
  // Empty text is a valid content, while a null QString is a caller's mistake and throws.
  EXPECT_TRUE(clipboard.TrySetText(QStringLiteral("")));
  EXPECT_EQ(driver.ClipboardText(), u"");
  EXPECT_THROW(clipboard.TrySetText(QString()), std::invalid_argument);
  EXPECT_EQ(driver.ClipboardHistory().back().writerPid, DWORD(getpid()));
}

TEST_F(WindowsClipboardTest, ABusyClipboardIsGivenUpAfterAboutHalfASecond) {
  WindowsClipboard clipboard;
  driver.SetClipboardText(u"kept");
  // The clipboard stays held for longer than the writer keeps trying, so the result must be false
  // and the old text must survive.
  driver.HoldClipboard(1000);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(clipboard.TrySetText(QStringLiteral("new")));
  const auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_GE(waited, std::chrono::milliseconds(450));
  EXPECT_LT(waited, std::chrono::milliseconds(900));
  EXPECT_EQ(driver.ClipboardText(), u"kept");
}

TEST_F(WindowsClipboardTest, ConcealmentMarksAndImages) {
  EXPECT_FALSE(WindowsClipboard::Concealed());
  EXPECT_FALSE(ClipboardProbe::HasImage());
  // The marking format has no data: its presence alone conceals the text beside it.
  driver.SetClipboard({{CF_UNICODETEXT, {'p', 0, 0, 0}},
                       {driver.ClipboardFormat(u"ExcludeClipboardContentFromMonitorProcessing"), {}}});
  EXPECT_TRUE(WindowsClipboard::Concealed());
  // These bytes are no complete picture; HasImage goes by the format offered.
  driver.SetClipboard({{driver.ClipboardFormat(u"PNG"), {0x89, 'P'}}});
  EXPECT_TRUE(ClipboardProbe::HasImage());
  driver.SetClipboard({{CF_DIB, {0}}});
  EXPECT_TRUE(ClipboardProbe::HasImage());
}

}  // namespace
