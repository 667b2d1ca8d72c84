// The text-delivery wrappers over the real core library.
#include <gtest/gtest.h>

#include "Foundation/CoreBridge/DictationAudioAndDelivery.h"
#include "Foundation/CoreBridge/LiveDictationText.h"
#include "Foundation/CoreRefusedException.h"

namespace {

TEST(DeliveryWrappers, PasteTimingAndSentences) {
  const auto timing = CoreBridge::PasteTiming();
  // Only the sign is checked, so the core may change its timings without breaking this test.
  EXPECT_GT(timing.RestoreDelayMilliseconds, 0);
  EXPECT_GT(timing.StepMilliseconds, 0);
  EXPECT_GT(timing.Attempts, 0);

  const QString text = QStringLiteral("First one. Second one here.");
  // The second sentence starts at offset 11, so 14 falls inside it, and 2 falls inside the first.
  EXPECT_EQ(CoreBridge::PhraseAt(text, 14), QStringLiteral("Second one here."));
  EXPECT_EQ(CoreBridge::PhraseAt(text, 2), QStringLiteral("First one."));
  // A lone surrogate before the offset does not shift it.
  const QString broken = QString(QChar(0xD83D)) + QStringLiteral(" Hello there. Bye.");
  // Offset 16 counts UTF-16 units, the surrogate included, and lands on the "y" of "Bye."
  EXPECT_EQ(CoreBridge::PhraseAt(broken, 16), QStringLiteral("Bye."));
}

TEST(DeliveryWrappers, EndInsertSelectionMovesOnlyACaretAtTheEnd) {
  using Selection = CoreBridge::FieldSelection;
  // The caret stands at the end of a text of length 5, so inserting 3 moves it to 8. A real
  // selection stays as it is, and a negative position is refused.
  EXPECT_EQ(CoreBridge::EndInsertSelection({5, 0}, 5, 3), (Selection{8, 0}));
  EXPECT_EQ(CoreBridge::EndInsertSelection({1, 2}, 5, 3), (Selection{1, 2}));
  EXPECT_THROW(CoreBridge::EndInsertSelection({-1, 0}, 5, 3), CoreRefusedException);
}

}  // namespace
