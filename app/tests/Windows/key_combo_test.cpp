#include <gtest/gtest.h>

#include "Windows/KeyCombo.h"

namespace {

TEST(KeyCombo, PartsNamesAndConflicts) {
  EXPECT_EQ(ShortcutText::Parts(KeyCombo{'D', ComboAlt | ComboControl}),
            (QStringList{QStringLiteral("control"), QStringLiteral("option"), QStringLiteral("d")}));
  EXPECT_EQ(ShortcutText::Parts(KeyCombo{0x20, ComboWin | ComboAlt | ComboControl}),
            (QStringList{QStringLiteral("control"), QStringLiteral("option"), QStringLiteral("win"),
                         QStringLiteral("space")}));
  EXPECT_EQ(ShortcutText::Parts(KeyCombo{0x1B, ComboNone}), std::nullopt);  // Escape has no name

  EXPECT_EQ(WindowsKeyCodes::CodeFor(QStringLiteral("f5")), 0x74u);
  EXPECT_EQ(WindowsKeyCodes::CodeFor(QStringLiteral("0")), 0x30u);
  EXPECT_THROW(WindowsKeyCodes::CodeFor(QStringLiteral("F5")), std::out_of_range);
  EXPECT_EQ(WindowsKeyCodes::NameFor(0x87), QStringLiteral("f24"));
  EXPECT_EQ(WindowsKeyCodes::NameFor(0xBA), std::nullopt);

  const KeyCombo shiftAlone{std::nullopt, ComboShift};
  const std::vector<ShortcutConflicts::Owned> taken = {
      {QStringLiteral("plainDictation"), KeyCombo{'D', ComboAlt | ComboControl}},
      {QStringLiteral("hover"), shiftAlone},
      {QStringLiteral("unset"), KeyCombo{}},
  };
  const auto owner = [&](const KeyCombo& combo, const char* own) {
    return ShortcutConflicts::OwnerOf(combo, QString::fromUtf8(own), &taken);
  };
  EXPECT_EQ(owner(KeyCombo{'D', ComboAlt | ComboControl}, "meeting"), QStringLiteral("plainDictation"));
  EXPECT_EQ(owner(KeyCombo{'D', ComboAlt | ComboControl}, "plainDictation"), std::nullopt);  // its own
  EXPECT_EQ(owner(shiftAlone, "meeting"), QStringLiteral("hover"));
  EXPECT_EQ(owner(KeyCombo{'S', ComboShift}, "meeting"), std::nullopt);
  EXPECT_EQ(owner(KeyCombo{}, "meeting"), std::nullopt);
  EXPECT_THROW(ShortcutConflicts::OwnerOf(shiftAlone, QString(), nullptr), std::invalid_argument);
  EXPECT_TRUE(ShortcutConflicts::Same(KeyCombo{0, ComboShift}, shiftAlone));
}

TEST(KeyCombo, LabelsComeFromTheCoreAndFallBackToEmpty) {
  EXPECT_EQ(ShortcutText::Label(KeyCombo{'D', ComboAlt | ComboControl}, false), QStringLiteral("Ctrl+Alt+D"));
  EXPECT_EQ(ShortcutText::Label(KeyCombo{'D', ComboAlt | ComboControl}, true), QStringLiteral("Ctrl + Alt + D"));
  EXPECT_EQ(ShortcutText::Label(KeyCombo{}, false), QString());
  EXPECT_EQ(ShortcutText::Label(KeyCombo{0x1B, ComboControl}, false), QString());  // Escape has no name
}

}  // namespace
