/*
 * Checks how the language rules follow the list that the core answers, and that an incomplete list
 * is refused. The answer is set on the fake before the rules are asked, because the lookups are
 * judged against it.
 */
#include <gtest/gtest.h>

#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/InterfaceLanguageRules.h"
#include "fake_core/fake_core_control.h"

namespace {

TEST(InterfaceLanguageRules, AskTheCoresList) {
  SetFakeAnswer("pelko_interface_languages", R"({"fallback":"en","languages":["uk","en","ru","de",null,"pl"]})");
  EXPECT_EQ(InterfaceLanguageRules::ServerLocale(QStringLiteral("de")), QStringLiteral("de"));
  // Matching is case-sensitive: "de" is in the list, "DE" is not.
  EXPECT_EQ(InterfaceLanguageRules::ServerLocale(QStringLiteral("DE")), std::nullopt);
  EXPECT_EQ(InterfaceLanguageRules::ServerLocale(QString()), std::nullopt);
  EXPECT_EQ(InterfaceLanguageRules::ServerLocale(QStringLiteral("ja")), std::nullopt);

  const struct {
    const char* code;
    bool legacy;
  } cases[] = {{"", true}, {"  ", true}, {"ru", true}, {"en", true}, {"de", false}, {"pl", false}, {"ja", true}};
  // "ru" and "en" count as legacy although listed, as do blank codes and the unlisted "ja"; the
  // listed "de" and "pl" do not.
  for (const auto& c : cases) {
    EXPECT_EQ(InterfaceLanguageRules::UsesLegacyFirstRunDefaults(QString::fromUtf8(c.code)), c.legacy) << c.code;
  }
}

TEST(InterfaceLanguageRules, NativeNames) {
  EXPECT_EQ(InterfaceLanguageRules::NativeName(QStringLiteral("uk")), QStringLiteral("Українська"));
  EXPECT_EQ(InterfaceLanguageRules::NativeName(QStringLiteral("fr")), QStringLiteral("Français"));
  // Without a native name, the code itself comes back.
  EXPECT_EQ(InterfaceLanguageRules::NativeName(QStringLiteral("pl")), QStringLiteral("pl"));
}

TEST(CoreBridgeOverFake, InterfaceLanguagesNeedsBothFields) {
  for (const char* answer : {R"({"fallback":"en"})", R"({"fallback":"en","languages":"en"})", R"({"languages":[]})"}) {
    SetFakeAnswer("pelko_interface_languages", answer);
    EXPECT_THROW(CoreBridge::InterfaceLanguages(), CoreRefusedException) << answer;
  }
}

}  // namespace
