#include "Windows/KeyboardLayouts.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/desk_fixture.h"

namespace {

using KeyboardLayoutsTest = DeskTest;

TEST_F(KeyboardLayoutsTest, TablesOfTheFiveLayouts) {
  driver.InstallLayout(desk::kUsInternational);
  driver.InstallLayout(desk::kDeDe);
  driver.InstallLayout(desk::kPlPl);
  struct Case {
    std::int64_t hkl;
    const char* id;
    std::optional<QString> language;
    bool ascii;
    std::vector<std::pair<const char*, const char16_t*>> keys;
  };
  const Case cases[] = {
      {desk::kEnUs, "hkl:04090409", QStringLiteral("en"), true,
       {{"16", u"q"}, {"16s", u"Q"}, {"16c", u"Q"}, {"16sc", u"q"}, {"57", u" "}, {"41", u"`"}, {"43", u"\\"},
        {"86s", u"|"}, {"2c", u"1"}, {"53s", u"?"}}},
      {desk::kRuRu, "hkl:04190419", QStringLiteral("ru"), false,
       {{"16", u"й"}, {"16c", u"Й"}, {"41", u"ё"}, {"41sc", u"ё"}, {"43", u"\\"}, {"43s", u"/"}, {"86s", u"|"},
        {"53", u"."}, {"53s", u","}, {"53c", u"."}, {"4s", u"№"}, {"40", u"э"}}},
      {desk::kUkUa, "hkl:04220422", QStringLiteral("uk"), false,
       {{"31", u"і"}, {"27", u"ї"}, {"40", u"є"}, {"43", u"ґ"}, {"43c", u"Ґ"}, {"41", u"'"}, {"41s", u"~"},
        {"86", u"/"}, {"4s", u"№"}}},
      {desk::kUsInternational, "hkl:F0010409", QStringLiteral("en"), true,
       {{"40", u""}, {"40s", u""}, {"41", u""}, {"41s", u""}, {"7s", u""}, {"7", u"6"}, {"30", u"a"}, {"16", u"q"}}},
      {desk::kDeDe, "hkl:04070407", QStringLiteral("de"), true,
       {{"21", u"z"}, {"44", u"y"}, {"12", u"ß"}, {"12c", u"ß"}, {"26", u"ü"}, {"26c", u"Ü"}, {"41", u""},
        {"41s", u"°"}, {"13", u""}, {"13s", u""}, {"86", u"<"}, {"86s", u">"}, {"43", u"#"}, {"43s", u"'"}}},
      {desk::kPlPl, "hkl:04150415", std::nullopt, false, {{"16", u"q"}, {"57", u" "}}},
  };
  const auto installed = KeyboardLayouts::Installed();
  ASSERT_EQ(installed.size(), 6u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const auto layout = KeyboardLayouts::Describe(c.hkl);
    EXPECT_EQ(layout.Id, QString::fromLatin1(c.id));
    EXPECT_EQ(layout.Language, c.language);
    EXPECT_EQ(layout.AsciiCapable, c.ascii);
    for (const auto& [key, typed] : c.keys) {
      const auto found = layout.Table.find(QString::fromLatin1(key));
      ASSERT_NE(found, layout.Table.end()) << key;
      EXPECT_EQ(found->second, QString::fromUtf16(typed)) << key;
    }
    EXPECT_EQ(layout.Table.size(), 49u * 4);  // every key types one character, or is dead, in each state
    EXPECT_NE(std::find(installed.begin(), installed.end(), layout), installed.end());
  }
  EXPECT_EQ(KeyboardLayouts::InstalledLanguageTags(),
            (QStringList{QStringLiteral("en-US"), QStringLiteral("ru-RU"), QStringLiteral("uk-UA"),
                         QStringLiteral("en-US"), QStringLiteral("de-DE"), QStringLiteral("pl-PL")}));
}

TEST_F(KeyboardLayoutsTest, DeadKeysComposeOnlyWhenTheStateMayChange) {
  const auto type = [](UINT vk, bool shift, UINT flags) {
    BYTE state[256] = {};
    if (shift) state[VK_SHIFT] = 0x80;
    WCHAR buffer[8] = {};
    const auto hkl = reinterpret_cast<HKL>(static_cast<std::intptr_t>(desk::kUsInternational));
    const int count = NativeMethods::ToUnicodeEx(vk, 0, state, buffer, 8, flags, hkl);
    return std::make_pair(count, QString::fromUtf16(buffer, std::max(count, 0)));
  };
  EXPECT_EQ(type(0xDE, false, 0).first, -1);  // ' pending
  EXPECT_EQ(type('E', false, 0), std::make_pair(1, QStringLiteral("é")));
  EXPECT_EQ(type(0xDE, true, 0).first, -1);  // " pending
  EXPECT_EQ(type(VK_SPACE, false, 0), std::make_pair(1, QStringLiteral("\"")));
  EXPECT_EQ(type(0xDE, false, 0).first, -1);
  EXPECT_EQ(type('Q', false, 0), std::make_pair(2, QStringLiteral("'q")));
  EXPECT_EQ(type(0xDE, false, 4).first, -1);  // flag 4 keeps the state: nothing pending after it
  EXPECT_EQ(type('E', false, 4), std::make_pair(1, QStringLiteral("e")));
}

TEST_F(KeyboardLayoutsTest, ForegroundLayoutAndSwitchRequests) {
  EXPECT_EQ(KeyboardLayouts::ForegroundLayout(), std::nullopt);
  EXPECT_EQ(KeyboardLayouts::ForegroundLayoutId(), std::nullopt);
  EXPECT_FALSE(KeyboardLayouts::RequestSwitch(KeyboardLayouts::Describe(desk::kRuRu)));

  const auto app = driver.Notepad();
  EXPECT_EQ(KeyboardLayouts::ForegroundLayoutId(), QStringLiteral("hkl:04090409"));
  EXPECT_TRUE(KeyboardLayouts::RequestSwitch(KeyboardLayouts::Describe(desk::kRuRu)));
  EXPECT_EQ(KeyboardLayouts::ForegroundLayoutId(), QStringLiteral("hkl:04190419"));
  driver.RefuseLayoutSwitch(app.window, true);
  EXPECT_TRUE(KeyboardLayouts::RequestSwitch(KeyboardLayouts::Describe(desk::kUkUa)));
  EXPECT_EQ(KeyboardLayouts::ForegroundLayoutId(), QStringLiteral("hkl:04190419"));
  // Windows' own Win+Space moves the application to the next installed layout.
  driver.Chord({VK_LWIN, VK_SPACE});
  EXPECT_EQ(driver.AppLayout(app.window), desk::kUkUa);
}

TEST(KeyPositions, LetterRowsOnly) {
  const auto& positions = KeyPositions();
  EXPECT_EQ(positions.size(), 48u);
  EXPECT_EQ(positions.at(QStringLiteral("41")), QStringLiteral("0,0"));
  EXPECT_EQ(positions.at(QStringLiteral("16")), QStringLiteral("1,1"));
  EXPECT_EQ(positions.at(QStringLiteral("43")), QStringLiteral("2,12"));
  EXPECT_EQ(positions.at(QStringLiteral("86")), QStringLiteral("3,0"));
  EXPECT_EQ(positions.count(QStringLiteral("57")), 0u);
}

}  // namespace
