/*
 * Pins how a stored translation style is repaired, how a given one is normalized, and which
 * presets and targets are offered, by comparing exact answer texts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

struct StyleCase {
  const char* request;
  std::optional<std::string> answer;
};

// Decoding forgives missing, null or unknown values but refuses a preset or target of the wrong
// type. With target xx and targets de, ru, de, the list becomes ru, de, and the unlisted target
// falls back to its first item, ru.
TEST(TranslationStyle, DecodeRepairsWhatItCan) {
  const StyleCase cases[] = {
      {"{}", R"({"preset":"none","target":"en","targets":["en"]})"},
      {R"({"preset":"loud","target":"ru"})", R"({"preset":"none","target":"ru","targets":["en","ru"]})"},
      {R"({"preset":"friendly","target":"xx","targets":["de","ru","de"]})", R"({"preset":"friendly","target":"ru","targets":["ru","de"]})"},
      {R"({"targets":["ru",5]})", R"({"preset":"none","target":"en","targets":["en"]})"},
      {R"({"targets":[]})", R"({"preset":"none","target":"en","targets":["en"]})"},
      {R"({"preset":null,"target":null,"targets":"ru"})", R"({"preset":"none","target":"en","targets":["en"]})"},
      {R"({"preset":3})", std::nullopt},
      {R"({"target":true})", std::nullopt},
      {R"([])", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_translation_style_decode, c.request), c.answer) << c.request;
}

// Here the targets key is required, and an unknown preset is kept as it stands. Unusable list
// items are dropped one by one: UK, EN, uk and 3 leave only uk.
TEST(TranslationStyle, NormalizeIsStrict) {
  const StyleCase cases[] = {
      {R"({"preset":"odd","target":"uk","targets":["UK","EN","uk",3]})", R"({"preset":"odd","target":"uk","targets":["uk"]})"},
      {R"({"preset":"none","target":"de","targets":["zh-Hant","de","en","de"]})",
       R"({"preset":"none","target":"de","targets":["en","de","zh-Hant"]})"},
      {R"({"preset":"none","target":"fr","targets":[]})", R"({"preset":"none","target":"en","targets":["en"]})"},
      {R"({"preset":"none","target":"de"})", std::nullopt},
      {R"({"preset":1,"target":"de","targets":[]})", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_translation_style_normalize, c.request), c.answer) << c.request;
}

TEST(TranslationStyle, ListsAndDefaults) {
  EXPECT_EQ(call(pelko_translation_style_default, nullptr), R"({"preset":"none","target":"en","targets":["en"]})");
  EXPECT_EQ(call(pelko_translation_style_presets, nullptr), R"(["none","prompt","friendly","professional"])");
  // The visible list leaves out friendly. The argument "x" is not JSON, so the answer cannot
  // depend on parsing it.
  EXPECT_EQ(call(pelko_translation_style_visible_presets, "x"), R"(["none","prompt","professional"])");
  const StyleCase cases[] = {
      {R"("zh-Hant")", R"(["en","zh-Hant"])"}, {R"("ru")", R"(["en","ru"])"}, {R"("en")", R"(["en"])"},
      {R"("sw")", R"(["en"])"},             {R"({"language":"ru"})", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_translation_style_default_targets, c.request), c.answer) << c.request;
}

}  // namespace
}  // namespace pelko::testing
