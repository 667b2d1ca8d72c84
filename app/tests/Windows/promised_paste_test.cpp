// A text promised on the clipboard for one paste: the target's read asks the paste's window for
// it, as Windows sends WM_RENDERFORMAT to the clipboard's owner.
#include <unistd.h>

#include <cstring>

#include "Windows/MessagePump.h"
#include "Windows/PromisedPaste.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/Win32/Win32Constants.h"
#include "Windows/WindowsClipboard.h"
#include "desk_fixture.h"

namespace {

using PromisedPasteTest = DeskTest;

TEST_F(PromisedPasteTest, TheTargetsReadAsksTheOwnersThreadAndTakesTheRenderedText) {
  WindowsClipboard clipboard;
  EXPECT_THROW(clipboard.TryPromiseUnrecordedText(nullptr), std::invalid_argument);
  driver.SetClipboardText(u"user's");
  const desk::App notepad = driver.Notepad();
  const desk::u32 field = driver.AddField(notepad.window, {});
  {
    PromisedPaste promise(QStringLiteral("dictated"), &NativeMethods::GetClipboardSequenceNumber);
    ASSERT_TRUE(clipboard.TryPromiseUnrecordedText(promise.Owner()));
    EXPECT_EQ(driver.ClipboardText(), u"") << "promised, not there yet";
    EXPECT_EQ(clipboard.TryGetText(), std::nullopt) << "a direct read gets nothing";

    driver.Chord({VK_CONTROL, 'V'});
    driver.WaitInputIdle();
    EXPECT_EQ(driver.FieldText(field), u"") << "the paste waits until the owner's thread runs its loop";
    EXPECT_FALSE(promise.Served());

    MessagePump::PumpOnce();
    EXPECT_TRUE(promise.Served());
    EXPECT_EQ(driver.FieldText(field), u"dictated");
    EXPECT_EQ(driver.ClipboardText(), u"dictated");
    const auto rendered = driver.ClipboardHistory().back();
    EXPECT_EQ(rendered.writerPid, desk::u32(getpid()));
    const auto has = [&](UINT format) {
      return std::any_of(rendered.formats.begin(), rendered.formats.end(),
                         [format](const auto& entry) { return entry.first == format; });
    };
    EXPECT_TRUE(has(driver.ClipboardFormat(u"CanIncludeInClipboardHistory"))) << "the marks stay beside the text";
    EXPECT_TRUE(has(driver.ClipboardFormat(u"ExcludeClipboardContentFromMonitorProcessing")));
    EXPECT_TRUE(promise.StillRendered(driver.ClipboardSequence()));

    driver.SetClipboardText(u"manager's");
    EXPECT_FALSE(promise.StillRendered(driver.ClipboardSequence()));
  }
  MSG message{};
  EXPECT_FALSE(NativeMethods::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
      << "the paste's window ended without ending its thread's loop";
}

}  // namespace
