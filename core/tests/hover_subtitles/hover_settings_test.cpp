/*
 * Follows a hover settings record through its life: the default, decoding from storage, clamping
 * to the limits and encoding. Decode fills gaps but leaves numbers out of range alone; clamp
 * corrects ranges but expects a full record. Answers are compared as text, so they depend on the
 * sorted, compact form that json::write also gives to the expected values.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// Compared byte for byte with the default entry's answer, so the keys must stay in alphabetical
// order and without spaces. It is also the base for the records built by with.
const char* const default_record =
    R"({"autoPronounceWords":false,"comboForToggle":{"modifiers":0},"direction":{"from":"en","to":"ru"},)"
    R"("improveTranslationWithAI":false,"isEnabled":true,"modifiers":3,"settleMilliseconds":250})";

// Parses a fresh copy on each call, so changes made for one case cannot leak into another.
Value with(const char* key, Value value) {
  Value record = *json::parse(default_record);
  record[key] = std::move(value);
  return record;
}

TEST(HoverSettings, DefaultAndLimits) {
  EXPECT_EQ(call(pelko_hover_settings_default, nullptr), default_record);
  EXPECT_EQ(call(pelko_hover_settings_limits, "[]"), R"({"maximumSettle":2000,"minimumSettle":0})");
}

TEST(HoverSettings, Decode) {
  struct Case {
    const char* stored;
    std::optional<Value> record;
  };
  // A missing or null isEnabled decodes to false although the default record says true; that is
  // why other cases set it. Null elsewhere takes the default, and unknown keys are dropped, nested
  // ones too. The refused 9223372036854775808 is one more than a signed 64-bit integer holds.
  const Case cases[] = {
      {"{}", with("isEnabled", false)},
      {R"({"isEnabled":null,"settleMilliseconds":null})", with("isEnabled", false)},
      {R"({"isEnabled":true,"settleMilliseconds":99999})", with("settleMilliseconds", 99999)},
      {R"({"isEnabled":true,"modifiers":0})", with("modifiers", 0)},
      {R"({"isEnabled":true,"direction":{"from":"ru","to":"ru","extra":1}})", with("direction", {{"from", "ru"}, {"to", "ru"}})},
      {R"({"isEnabled":true,"comboForToggle":{"keyCode":72,"modifiers":2,"label":"x"}})",
       with("comboForToggle", {{"keyCode", 72}, {"modifiers", 2}})},
      {R"({"isEnabled":true,"comboForToggle":null,"unknown":1})", with("isEnabled", true)},
      {R"({"settleMilliseconds":250.5})", std::nullopt},
      {R"({"direction":{"from":"en"}})", std::nullopt},
      {R"({"direction":{"from":"en","to":"xx"}})", std::nullopt},
      {R"({"comboForToggle":{"keyCode":72}})", std::nullopt},
      {R"({"isEnabled":"yes"})", std::nullopt},
      {R"({"modifiers":9223372036854775808})", std::nullopt},
      {"[]", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto answer = call(pelko_hover_settings_decode, c.stored);
    EXPECT_EQ(answer, c.record ? std::optional(json::write(*c.record)) : std::nullopt) << c.stored;
  }
}

TEST(HoverSettings, ClampAndEncode) {
  struct Case {
    Value record;
    std::optional<Value> clamped;
  };
  Value without_direction = *json::parse(default_record);
  without_direction.erase("direction");
  // Modifiers of 0 become the default 3, while decode keeps the 0. A direction that is a plain
  // string passes unchanged, though a missing direction is refused. A null comboForToggle is
  // refused here but accepted by decode.
  const Case cases[] = {
      {with("settleMilliseconds", 99999), with("settleMilliseconds", 2000)},
      {with("settleMilliseconds", -5), with("settleMilliseconds", 0)},
      {with("modifiers", 0), with("modifiers", 3)},
      {with("direction", "en"), with("direction", "en")},
      {with("comboForToggle", {{"keyCode", 1}, {"modifiers", 2}, {"x", 3}}), with("comboForToggle", {{"keyCode", 1}, {"modifiers", 2}})},
      {with("settleMilliseconds", 250.5), std::nullopt},
      {with("comboForToggle", nullptr), std::nullopt},
      {without_direction, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto answer = call(pelko_hover_settings_clamp, json::write(c.record));
    EXPECT_EQ(answer, c.clamped ? std::optional(json::write(*c.clamped)) : std::nullopt) << c.record.dump();
  }
  // Every settings record kept in the same stored form goes through this one encoder.
  const struct {
    const char* name;
    char* (*encode)(const char*);
  } encoders[] = {{"hover settings", pelko_hover_settings_encode},
                  {"translation style", pelko_translation_style_encode}};
  for (const auto& e : encoders) {
    // The keys are no real settings: the encoder sorts them at every level and drops the spaces
    // without checking names. It does insist on an object, so the array is refused.
    EXPECT_EQ(call(e.encode, R"({"b": 1, "a": {"d": 2, "c": 3}})"), R"({"a":{"c":3,"d":2},"b":1})") << e.name;
    EXPECT_EQ(call(e.encode, "[1, 2]"), std::nullopt) << e.name;
  }
}

}  // namespace
}  // namespace pelko::testing
