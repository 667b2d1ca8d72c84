#include <gtest/gtest.h>

#include "entry_call.h"
#include "layout_fix/abbreviation/abbreviation.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix_test_layouts.h"

namespace pelko::testing {
namespace {

using json::Value;

Value decoded(const Value& stored) { return call_json(pelko_layout_fix_settings_decode, stored); }

TEST(LayoutFixSettings, AnythingButAnObjectDecodesToTheDefaults) {
  const Value defaults = decoded(nullptr);
  EXPECT_EQ(defaults.size(), 19u);
  EXPECT_EQ(defaults["excludedApps"].size(), 16u);
  EXPECT_EQ(defaults["undo"], (Value{{"kind", "doubleShift"}, {"combo", nullptr}}));
  EXPECT_EQ(defaults["abbreviations"]["added"], (Value{{"en", Value::array()}, {"ru", Value::array()}, {"uk", Value::array()}}));
  EXPECT_EQ(defaults["doubleTapSeconds"], 0.35);
  EXPECT_EQ(defaults["lookBack"], "sentence");
  for (const Value& stored : {Value::array(), Value(5), Value::object()}) EXPECT_EQ(decoded(stored), defaults);
  EXPECT_FALSE(call(pelko_layout_fix_settings_clamp, "[]"));
  EXPECT_EQ(call_json(pelko_layout_fix_settings_default, Value::object()), defaults);
  EXPECT_EQ(call_json(pelko_layout_fix_settings_default, {{"defaultExcludedApps", {" mstsc ", "mstsc", ""}}})["excludedApps"],
            (Value{"mstsc"}));
}

TEST(LayoutFixSettings, EachKeyFallsBackOnItsOwn) {
  struct Case {
    const char* key;
    Value stored;
    Value read;
  };
  const Case cases[] = {
      {"doubleTapSeconds", 0.1, 0.2},
      {"doubleTapSeconds", 1, 0.6},
      {"doubleTapSeconds", 0.5, 0.5},
      {"doubleTapSeconds", "0.5", 0.35},
      {"lookBack", 2.5, 3},
      {"lookBack", 0, 1},
      {"lookBack", 9, 5},
      {"lookBack", -2, 1},
      {"lookBack", "3", "sentence"},
      {"pairs", {"ru-uk", "en-ru", "ru-uk", 5, "EN-RU"}, {"ru-uk", "en-ru"}},
      {"pairs", Value::array(), Value::array()},
      {"pairs", "en-ru", {"en-ru", "en-uk", "ru-uk"}},
      {"skipLayouts", {"us"}, Value::array()},
      {"undo", {{"kind", "DoubleShift"}}, {{"kind", "doubleShift"}, {"combo", nullptr}}},
      {"undo", {{"kind", "combo"}, {"extra", 1}}, {{"kind", "combo"}, {"combo", nullptr}}},
      {"toggleCombo", Value::object(), Value::object()},
      {"toggleCombo", 5, nullptr},
      {"correctionSound", "glass", "glass"},
      {"correctionSound", "Glass", "tink"},
      {"correctionSound", "none", "none"},
      {"typoCorrectionSound", "beep", "pop"},
      {"enabled", 0, true},
      {"neverWords", {"Hello ", "МИР", "hello"}, {"мир", "hello"}},
      {"neverWords", {std::string(64, 'a'), std::string(65, 'b')}, {std::string(64, 'a')}},
      {"abbreviations", {{"added", {{"ru", {" abc", "ABC", "x", "дтп"}}, {"de", {"ABC"}}}}},
       {{"added", {{"en", Value::array()}, {"ru", {"ABC", "ДТП"}}, {"uk", Value::array()}}},
        {"removed", {{"en", Value::array()}, {"ru", Value::array()}, {"uk", Value::array()}}}}},
      {"transformations", {{{"from", " btw "}, {"to", "by the way"}}, {{"from", "btw"}, {"to", "x"}},
                           {{"from", "same"}, {"to", "same"}}, {{"from", "a\x01"}, {"to", "b"}}, 5},
       {{{"from", "btw"}, {"to", "by the way"}}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decoded({{c.key, c.stored}})[c.key], c.read) << c.key << " " << c.stored;
  }
  EXPECT_FALSE(decoded({{"theme", "dark"}}).contains("theme"));
}

TEST(LayoutFixSettings, ListsKeepTheirLastEntriesWithinTheirLimits) {
  Value words = Value::array();
  for (int i = 0; i <= 500; ++i) words.push_back("w" + std::to_string(i));
  const Value kept = decoded({{"neverWords", words}})["neverWords"];
  EXPECT_EQ(kept.size(), 500u);
  EXPECT_EQ(kept[0], "w1");
  Value entries = Value::array();
  for (int i = 0; i < 310; ++i) entries.push_back(std::string("A") + char('A' + i / 26 % 26) + char('A' + i % 26));
  const Value added = decoded({{"abbreviations", {{"added", {{"en", entries}}}}}})["abbreviations"]["added"]["en"];
  EXPECT_EQ(added.size(), 300u);
  EXPECT_EQ(added[0], entries[10]);
}

TEST(LayoutFixSettings, DecodingTakesTheEditorsOutOfAFormerDefault) {
  const Value windows = {"Keeper", "WindowsTerminal", "cmd", "powershell", "pwsh", "ConEmu64", "ConEmu", "mintty",
                         "Code", "devenv", "idea64", "pycharm64", "webstorm64", "goland64", "clion64", "rider64",
                         "rubymine64", "phpstorm64", "datagrip64", "fleet", "studio64", "sublime_text", "mstsc",
                         "mRemoteNG", "RoyalTS", "AnyDesk", "TeamViewer", "RemoteDesktopManager", "KeePass",
                         "KeePassXC", "1Password", "Bitwarden", "Dashlane", "LastPass", "NordPass", "RoboForm"};
  const Value migrated = decoded({{"excludedApps", windows}})["excludedApps"];
  EXPECT_EQ(migrated.size(), 22u);
  EXPECT_EQ(migrated[0], "Keeper");
  EXPECT_EQ(migrated[8], "mstsc");
  EXPECT_EQ(call_json(pelko_layout_fix_settings_clamp, {{"excludedApps", windows}})["excludedApps"], windows);
  Value longer = windows;
  longer.push_back("extra");
  EXPECT_EQ(decoded({{"excludedApps", longer}})["excludedApps"], longer);
  const Value mac_default = decoded(nullptr)["excludedApps"];
  Value former_mac = mac_default;
  for (const char* editor : {"com.apple.dt.Xcode", "com.microsoft.VSCode", "com.todesktop.230313mzl4w4u92",
                             "com.exafunction.windsurf", "dev.zed.Zed", "com.jetbrains.intellij",
                             "com.jetbrains.intellij.ce", "com.jetbrains.pycharm", "com.jetbrains.pycharm.ce",
                             "com.jetbrains.WebStorm", "com.jetbrains.goland", "com.jetbrains.CLion",
                             "com.jetbrains.rider", "com.jetbrains.rubymine", "com.jetbrains.PhpStorm",
                             "com.jetbrains.datagrip", "com.jetbrains.fleet", "com.google.android.studio",
                             "com.sublimetext.4", "com.panic.Nova", "com.barebones.bbedit"}) {
    former_mac.push_back(editor);
  }
  EXPECT_EQ(decoded({{"excludedApps", former_mac}})["excludedApps"], mac_default);
}

TEST(LayoutFixSettings, EncodeAndNeverWordTrim) {
  EXPECT_EQ(call(pelko_layout_fix_settings_encode, R"({"b":1,"a":{"d":2,"c":3}})"), R"({"a":{"c":3,"d":2},"b":1})");
  EXPECT_FALSE(call(pelko_layout_fix_settings_encode, "[]"));
  EXPECT_EQ(call_json(pelko_layout_fix_never_word_trim, {{"word", "  ПРИВЕТ \n"}}), (Value{{"word", "привет"}}));
  EXPECT_EQ(call_json(pelko_layout_fix_never_word_trim, {{"word", "   "}}), (Value{{"word", nullptr}}));
  for (const char* request : {R"({"word":5})", "{}", "[]"}) {
    EXPECT_FALSE(call(pelko_layout_fix_never_word_trim, request)) << request;
  }
}

TEST(LayoutFixAbbreviations, CheckRefusesWithTheReadingInTheWay) {
  Value english = english_layout();
  english["table"].update({{"17s", "W"}, {"18s", "E"}, {"19s", "R"}, {"20s", "T"}, {"35s", "H"}});
  Value russian = russian_layout();
  russian["table"].update({{"17s", "Ц"}, {"18s", "У"}, {"19s", "К"}, {"20s", "Е"}, {"35s", "Р"}});
  const Value layouts = {english, russian};
  struct Case {
    const char* name;
    Value request;
    Value answer;
  };
  const Value form = {{"ok", false}, {"reason", "form"}};
  const Value duplicate = {{"ok", false}, {"reason", "duplicate"}};
  const Case cases[] = {
      {"two letters after trimming", {{"language", "en"}, {"word", " qw "}}, form},
      {"a digit", {{"language", "en"}, {"word", "qw1"}}, form},
      {"Cyrillic in an English entry", {{"language", "en"}, {"word", "qwж"}}, form},
      {"a built-in entry", {{"language", "en"}, {"word", "api"}}, duplicate},
      {"a removed built-in entry is checked on", {{"language", "en"}, {"word", "api"}, {"abbreviations", {{"removed", {{"en", {"API"}}}}}}},
       form},
      {"a letter without a key", {{"language", "en"}, {"word", "qwz"}}, form},
      {"accepted", {{"language", "en"}, {"word", "wqw"}}, {{"ok", true}, {"word", "WQW"}}},
      {"a user entry", {{"language", "en"}, {"word", "wqw"}, {"abbreviations", {{"added", {{"en", {"wqw"}}}}}}}, duplicate},
      {"the entry being changed", {{"language", "en"}, {"word", "wqw"}, {"replacing", "WQW "},
                                   {"abbreviations", {{"added", {{"en", {"wqw"}}}}}}},
       {{"ok", true}, {"word", "WQW"}}},
      {"an abbreviation in the other layout", {{"language", "en"}, {"word", "wer"}, {"abbreviations", {{"added", {{"ru", {"цук"}}}}}}},
       {{"ok", false}, {"reason", "clash"}, {"language", "ru"}, {"reading", "ЦУК"}}},
      {"a word in the other layout", {{"language", "ru"}, {"word", "еру"}},
       {{"ok", false}, {"reason", "word"}, {"language", "en"}, {"reading", "THE"}}},
  };
  for (auto c : cases) {
    c.request["layouts"] = layouts;
    EXPECT_EQ(call_json(pelko_layout_fix_abbreviation_check, c.request), c.answer) << c.name;
  }
  for (const char* request : {R"({"language":"xx","word":"abc","layouts":[]})", R"({"language":"en","word":"abc","layouts":[]})",
                              R"({"language":"en","word":"abc"})", R"({"language":"en","word":"abc","layouts":[],"replacing":5})"}) {
    EXPECT_FALSE(call(pelko_layout_fix_abbreviation_check, request)) << request;
  }
}

TEST(LayoutFixAbbreviations, CapitalsOfTheOtherScriptSpellAnAbbreviation) {
  using namespace layout_fix;
  Value english = english_layout();
  english["table"].update({{"35s", "H"}, {"20s", "T"}, {"50s", "M"}, {"38s", "L"}});
  Value russian = russian_layout();
  russian["table"].update({{"35s", "Р"}, {"20s", "Е"}, {"50s", "Ь"}, {"38s", "Д"}});
  Value ukrainian = russian;
  ukrainian["id"] = "uk";
  ukrainian["language"] = "uk";
  const auto layouts = layouts_from_json(Value{english, russian, ukrainian}, {}, LayoutLanguages::layout_rules);
  const std::vector<KeyCode> html = {{35, true}, {20, true}, {50, true}, {38, true}};
  EXPECT_TRUE(short_word_abbreviation(layouts[1], html, {&layouts[0], &layouts[2]}, {}));
  EXPECT_FALSE(short_word_abbreviation(layouts[1], html, {&layouts[2]}, {}));
  EXPECT_FALSE(short_word_abbreviation(layouts[0], html, {&layouts[1]}, {}));  // HTML as typed
  EXPECT_FALSE(short_word_abbreviation(layouts[1], {html[0], html[1]}, {&layouts[0]}, {}));
  // The comma key gives no letter in English: the keys spell nothing there.
  EXPECT_FALSE(short_word_abbreviation(layouts[1], {html[0], html[1], {51}}, {&layouts[0]}, {}));

  EXPECT_TRUE(english_all_caps_abbreviation(en, U"THE"));
  EXPECT_TRUE(english_all_caps_abbreviation(en, U"BASH"));  // a technical word
  EXPECT_FALSE(english_all_caps_abbreviation(en, U"Html"));
  EXPECT_FALSE(english_all_caps_abbreviation(en, U"QZX"));
  EXPECT_FALSE(english_all_caps_abbreviation(ru, U"THE"));
}

}  // namespace
}  // namespace pelko::testing
