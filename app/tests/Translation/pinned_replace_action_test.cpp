// Replacing a pinned text in the field it came from, on the desk: only while the field still holds
// the same text selected; otherwise the new text waits on the clipboard.
#include <gtest/gtest.h>

#include "Translation/PinnedReplaceAction.h"
#include "Windows/UiaTextReader.h"
#include "Windows/field_fixture.h"
#include "await_task.h"

namespace {

using namespace Qt::StringLiterals;

class PinnedReplaceActionTest : public FieldTest {
 protected:
  // A field holding the text with `selected` selected, captured as the pin's source.
  PinnedSource Pin(int start, int end, const QString& pinned, const QString& origin = u"accessibility"_s) {
    field = Field(u"Hallo Welt, wie geht's?");
    driver.Select(field, start, end);
    std::optional<InstantTargetMemory> memory = InstantTargetMemory::Capture(&reader);
    EXPECT_TRUE(memory.has_value());
    return {*memory, pinned, origin};
  }

  UiaTextReader reader;
  desk::u32 field = 0;
};

TEST_F(PinnedReplaceActionTest, ReplacesOnlyTheSameSelectedText) {
  EXPECT_TRUE(Await(PinnedReplaceAction::Run(u"Hello world"_s, Pin(0, 10, u"Hallo Welt"_s), {})));
  EXPECT_EQ(driver.FieldText(field), u"Hello world, wie geht's?");

  const PinnedSource changed = Pin(0, 5, u"Hallo Welt"_s);
  EXPECT_FALSE(Await(PinnedReplaceAction::Run(u"Hello world"_s, changed, {}))) << "the user changed the selection";
  EXPECT_EQ(driver.FieldText(field), u"Hallo Welt, wie geht's?");
  EXPECT_EQ(driver.ClipboardText(), u"Hello world") << "left for the user to paste";

  EXPECT_FALSE(Await(PinnedReplaceAction::Run(u"Hi"_s, std::nullopt, {})));
  EXPECT_EQ(driver.ClipboardText(), u"Hi");
  EXPECT_FALSE(Await(PinnedReplaceAction::Run(u"Hi"_s, Pin(0, 10, u"  "_s), {}))) << "a blank pinned text";
}

}  // namespace
