/*
 * Runs a text insertion against a desk with one empty notepad field, with the core's paste
 * confirmation answer withheld, and checks the result, the field and the clipboard.
 */
#include <QCoro/QCoroTask>

#include "Windows/WindowsTextInserter.h"
#include "Windows/desk_fixture.h"
#include "fake_core_control.h"

namespace {

// Without the core's confirmation timings nothing is sent and the clipboard stays the user's.
TEST_F(DeskTest, TheInserterWithoutTheCoresTimingsSendsNothingAndKeepsTheClipboard) {
  SetFakeAnswer("pelko_paste_confirmation", std::nullopt);
  const auto notepad = driver.Notepad();
  const auto field = driver.AddField(notepad.window, {});
  UiaTextReader reader;
  WindowsTextInserter inserter(&reader);
  driver.SetClipboardText(u"mine");
  EXPECT_EQ(QCoro::waitFor(inserter.InsertAsync(QStringLiteral("text"), nullptr)),
            TextInsertion::ClipboardOnly(QStringLiteral("ядро не назвало сроки подтверждения вставки")));
  // Any input still queued has to land before the field is read, or a late paste would go unseen.
  driver.WaitInputIdle();
  EXPECT_EQ(driver.FieldText(field), u"");
  EXPECT_EQ(driver.ClipboardText(), u"mine");
}

}  // namespace
