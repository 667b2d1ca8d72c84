#include "Windows/SelectionCopier.h"
#include "Windows/Win32/Win32Constants.h"
#include "desk_fixture.h"

namespace {

using Selection = SelectionCopier::Selection;

class SelectionCopierTest : public DeskTest {
 protected:
  std::vector<QString> log;
  SelectionCopier copier{[this](const QString& line) { log.push_back(line); }};
};

TEST_F(SelectionCopierTest, CopiesTheSelectionAndGivesThePreviousTextBack) {
  const auto notepad = driver.Notepad();
  desk::FieldSpec spec;
  spec.text = u"hello world";
  const auto field = driver.AddField(notepad.window, spec);
  driver.SetClipboardText(u"previous");
  auto previous = driver.Clipboard();
  previous.push_back({driver.ClipboardFormat(u"PNG"), {0x89, 'P', 'N', 'G'}});  // an image beside the text
  previous.push_back({CF_ENHMETAFILE, {1, 0, 0, 0, 'E', 'M', 'F'}});             // a drawing, held by handle
  previous.push_back({CF_PALETTE, {1, 2, 3, 0, 4, 5, 6, 0}});                    // and its palette
  driver.SetClipboard(previous);
  driver.Select(field, 6, 11);
  EXPECT_EQ(copier.Copy(5), (Selection{QString(), QStringLiteral("world")}));
  EXPECT_EQ(driver.Clipboard(), previous);

  driver.Select(field, 11, 11);  // nothing selected: the program copies nothing
  EXPECT_EQ(copier.Copy(5), Selection{});
  EXPECT_EQ(driver.ClipboardText(), u"previous");
  EXPECT_TRUE(log.empty());
}

// A clipboard held by another program cannot be saved, so it could not be given back: no Ctrl+C.
TEST_F(SelectionCopierTest, AClipboardThatCannotBeSavedGetsNoCtrlC) {
  const auto notepad = driver.Notepad();
  desk::FieldSpec spec;
  spec.text = u"hello world";
  const auto field = driver.AddField(notepad.window, spec);
  driver.Select(field, 6, 11);
  driver.SetClipboardText(u"previous");
  driver.HoldClipboard(600000);
  EXPECT_EQ(copier.Copy(5), Selection{});
  driver.HoldClipboard(0);
  driver.WaitInputIdle();
  EXPECT_TRUE(driver.DeliveredKeys(notepad.window).empty());
  EXPECT_EQ(driver.ClipboardText(), u"previous");
}

TEST_F(SelectionCopierTest, ConsolesAndTerminalsGetNoCtrlC) {
  for (const std::u16string cls : {u"ConsoleWindowClass", u"CASCADIA_HOSTING_WINDOW_CLASS"}) {
    const auto console = driver.LaunchApp({u"C:\\Windows\\System32\\cmd.exe", u"Command Prompt", cls});
    driver.SetClipboardText(u"previous");
    const auto writes = driver.ClipboardHistory().size();
    EXPECT_EQ(copier.Copy(5), Selection{});
    driver.WaitInputIdle();
    EXPECT_EQ(driver.ConsoleInterrupts(console.window), 0);
    EXPECT_EQ(driver.ClipboardHistory().size(), writes);  // the clipboard was not touched
  }
}

}  // namespace
