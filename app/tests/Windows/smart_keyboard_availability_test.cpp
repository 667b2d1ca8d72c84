#include <gtest/gtest.h>

#include "Windows/SmartKeyboardAvailability.h"

namespace {

QStringList L(std::initializer_list<const char*> texts) {
  QStringList list;
  for (const char* text : texts) list << QString::fromUtf8(text);
  return list;
}

TEST(SmartKeyboardAvailability, VisibilityAndSpellTags) {
  const auto typo = L({"en", "ru", "uk"});
  const SmartKeyboardAvailability german(L({"de-DE"}), typo, std::nullopt, L({"de-DE"}));
  EXPECT_FALSE(german.IsVisible());
  const SmartKeyboardAvailability withRussian(L({"de-DE", "ru-RU"}), typo, std::nullopt, L({"de-DE"}));
  EXPECT_TRUE(withRussian.IsVisible());
  EXPECT_TRUE(withRussian.HasRussianOrUkrainianLayout());
  EXPECT_EQ(withRussian.TypoLayoutLanguages(), (std::set<QString>{QStringLiteral("ru")}));

  const SmartKeyboardAvailability exact(L({"en-US"}), typo, L({"uk-UA"}), L({"uk-UA", "en-GB"}));
  EXPECT_EQ(exact.SpellLanguages(), L({"en", "uk"}));
  EXPECT_EQ(exact.SpellTags().at(QStringLiteral("uk")), QStringLiteral("uk-UA"));
  EXPECT_EQ(exact.SpellTags().at(QStringLiteral("en")), QStringLiteral("en-GB"));
  const SmartKeyboardAvailability bare(L({"en-US"}), typo, L({"uk-UA"}), L({"uk"}));
  EXPECT_EQ(bare.SpellTags().at(QStringLiteral("uk")), QStringLiteral("uk"));
  EXPECT_EQ(bare.SpellLanguages(), L({"uk"}));

  EXPECT_TRUE(exact.SameAs(SmartKeyboardAvailability(L({"en-US"}), typo, L({"uk-UA"}), L({"uk-UA", "en-GB"}))));
  EXPECT_FALSE(exact.SameAs(bare));
  EXPECT_EQ(SmartKeyboardAvailability::BaseLanguage(QStringLiteral(" PT_br ")), QStringLiteral("pt"));
  EXPECT_EQ(SmartKeyboardAvailability::BaseLanguage(QStringLiteral("  ")), QString());
}

}  // namespace
