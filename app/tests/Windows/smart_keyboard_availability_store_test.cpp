#include "Windows/SmartKeyboardAvailabilityStore.h"
#include "Windows/Win32/Win32Constants.h"
#include "Windows/desk_fixture.h"

namespace {

// A source the test sets; counts how often the core would have been asked.
class FakeSource final : public ISmartKeyboardAvailabilitySource {
 public:
  QStringList PreferredLanguages() override { return preferred; }
  QStringList TypoLanguages() override {
    ++typoReads;
    return typo;
  }
  QStringList preferred, typo;
  int typoReads = 0;
};

using SmartKeyboardAvailabilityStoreTest = DeskTest;

TEST_F(SmartKeyboardAvailabilityStoreTest, ARussianLayoutMakesItVisibleAndARefreshTellsOnce) {
  driver.RemoveLayout(desk::kEnUs);
  driver.RemoveLayout(desk::kRuRu);
  driver.RemoveLayout(desk::kUkUa);
  driver.InstallLayout(desk::kDeDe);
  auto source = std::make_shared<FakeSource>();
  source->typo = {QStringLiteral("en"), QStringLiteral("ru")};
  source->preferred = {QStringLiteral("uk-UA")};
  SmartKeyboardAvailabilityStore store(source);
  EXPECT_FALSE(store.Current().IsVisible());
  EXPECT_EQ(store.Current().SpellTags().at(QStringLiteral("uk")), QStringLiteral("uk-UA"));

  int changes = 0;
  auto connection = QObject::connect(&SmartKeyboardAvailabilityStore::Events(),
                                     &SmartKeyboardAvailabilityEvents::Changed,
                                     [&](SmartKeyboardAvailabilityStore* changed) {
                                       EXPECT_EQ(changed, &store);
                                       ++changes;
                                     });
  EXPECT_FALSE(store.Refresh());
  driver.InstallLayout(desk::kRuRu);
  EXPECT_TRUE(store.Refresh());
  EXPECT_TRUE(store.Current().IsVisible());
  EXPECT_FALSE(store.Refresh());
  QObject::disconnect(connection);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(source->typoReads, 1) << "a non-empty answer is kept";
}

TEST_F(SmartKeyboardAvailabilityStoreTest, TheCoreIsAskedAgainUntilItNamesTypoLanguages) {
  auto source = std::make_shared<FakeSource>();
  SmartKeyboardAvailabilityStore store(source);
  store.Refresh();
  EXPECT_EQ(source->typoReads, 2);
}

TEST_F(SmartKeyboardAvailabilityStoreTest, TheSystemSourceReadsTheUsersLanguages) {
  const std::u16string key = u"Control Panel\\International\\User Profile";
  SystemSmartKeyboardAvailabilitySource source;
  EXPECT_TRUE(source.PreferredLanguages().isEmpty());
  const char16_t list[] = u"uk-UA\0en-US\0";
  driver.SetRegistryValue(HKEY_CURRENT_USER, key, u"Languages", REG_MULTI_SZ,
                          std::vector<BYTE>(reinterpret_cast<const BYTE*>(list),
                                            reinterpret_cast<const BYTE*>(list) + sizeof(list)));
  EXPECT_EQ(source.PreferredLanguages(), (QStringList{QStringLiteral("uk-UA"), QStringLiteral("en-US")}));
  driver.SetRegistryText(HKEY_CURRENT_USER, key, u"Languages", u"uk-UA");
  EXPECT_TRUE(source.PreferredLanguages().isEmpty()) << "a value of another type";
  for (const QString& language : source.TypoLanguages()) EXPECT_FALSE(language.isEmpty());
}

}  // namespace
