#include "Windows/SelectionCopier.h"
#include "Windows/desk_fixture.h"
#include "fake_core_control.h"

namespace {

// A refused comparison of the copied text with the clipboard's old text names the entry in the
// log, never the texts the request carried.
TEST_F(DeskTest, ARefusedComparisonKeepsTheCopiedTextOutOfTheLog) {
  SetFakeAnswer("pelko_hover_same_text", std::nullopt);
  std::vector<QString> log;
  SelectionCopier copier([&](const QString& line) { log.push_back(line); });
  const auto notepad = driver.Notepad();
  desk::FieldSpec spec;
  spec.text = u"my private words";
  const auto field = driver.AddField(notepad.window, spec);
  driver.SetClipboardText(u"an older secret");
  driver.Select(field, 0, 16);
  EXPECT_EQ(copier.Copy(16), (SelectionCopier::Selection{QString(), QStringLiteral("my private words")}));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].contains(QStringLiteral("pelko_hover_same_text"))) << log[0].toStdString();
  EXPECT_FALSE(log[0].contains(QStringLiteral("private"))) << log[0].toStdString();
  EXPECT_FALSE(log[0].contains(QStringLiteral("secret"))) << log[0].toStdString();
}

}  // namespace
