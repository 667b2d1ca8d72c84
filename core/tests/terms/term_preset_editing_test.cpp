/*
 * Checks the rules behind editing term presets: turning the heard forms into one comma-separated
 * text and back, making identifiers for new presets, ordering the choices, and deciding what may
 * be edited or deleted. The identifier rules belong together, since a copied name that would break
 * the length limit falls back to a generated one. Each rule is a separate stateless call, so the
 * rows can be read and changed one by one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(TermPresetEditing, HeardTextBothWays) {
  // Splitting trims the pieces and drops empty ones but keeps duplicates.
  EXPECT_EQ(call_json(pelko_term_preset_editing_heard_text, {{"text", " a , ,b,, "}}), (Value{{"heard", {"a", "b"}}}));
  EXPECT_EQ(call_json(pelko_term_preset_editing_heard_text, {{"text", "a, a"}}), (Value{{"heard", {"a", "a"}}}));
  EXPECT_EQ(call_json(pelko_term_preset_editing_heard_text, {{"text", " \t "}}), (Value{{"heard", Value::array()}}));
  // A null text counts as absent and selects the other direction. Joining with a comma and a space
  // does not trim, so " b" leaves two spaces.
  EXPECT_EQ(call_json(pelko_term_preset_editing_heard_text, {{"text", nullptr}, {"heard", {"a", " b"}}}),
            (Value{{"text", "a,  b"}}));
  EXPECT_EQ(call_json(pelko_term_preset_editing_heard_text, {{"heard", Value::array()}}), (Value{{"text", ""}}));
  const char* refused[] = {R"({"text":1})", R"({})", R"({"heard":["a",1]})", R"({"text":null,"heard":{}})"};
  for (const char* request : refused) EXPECT_EQ(call(pelko_term_preset_editing_heard_text, request), std::nullopt) << request;
}

TEST(TermPresetEditing, NewIdentifiers) {
  struct Case {
    Value base;
    Value existing;
    const char* seed;
    std::string id;
  };
  const std::string base59(59, 'n');
  const std::string base60(60, 'n');
  // 59 letters plus "-copy" make 64 and fit; 60 make 65 and fall back to "custom-". Once the
  // 64-character copy is taken, adding "-2" would give 66, so that falls back too. The seed loses
  // its hyphens, is lowercased and cut to 8 characters, and one with nothing left becomes
  // "custom". Taken identifiers are compared by exact case, so "Notes-copy" does not block
  // "notes-copy".
  const Case cases[] = {
      {"notes", {"notes-copy"}, "s", "notes-copy-2"},
      {"notes", Value::array(), "s", "notes-copy"},
      {"notes", {"Notes-copy"}, "s", "notes-copy"},
      {base60, Value::array(), "ab", "custom-ab"},
      {base59, Value::array(), "ab", base59 + "-copy"},
      {base59, {base59 + "-copy"}, "ab", "custom-ab"},
      {nullptr, Value::array(), "3F2A-9b00-C1d2", "custom-3f2a9b00"},
      {nullptr, {"custom-3f2a9b00"}, "3F2A-9b00-C1d2", "custom-3f2a9b00-2"},
      {"a b", Value::array(), "--", "custom-custom"},
  };
  for (const auto& c : cases) {
    Value request = {{"existingIDs", c.existing}, {"randomSeed", c.seed}};
    // Leaves the key out for rows without a base, because that is the form a wholly new preset's
    // request takes.
    if (!c.base.is_null()) request["baseID"] = c.base;
    EXPECT_EQ(call_json(pelko_term_preset_editing_new_identifier, request), (Value{{"id", c.id}})) << c.id;
  }
  const char* refused[] = {R"({"baseID":"a","existingIDs":[]})", R"({"baseID":1,"existingIDs":[],"randomSeed":""})",
                           R"({"existingIDs":[1],"randomSeed":""})"};
  for (const char* request : refused) {
    EXPECT_EQ(call(pelko_term_preset_editing_new_identifier, request), std::nullopt) << request;
  }
}

TEST(TermPresetEditing, OrderPermissionAndSafety) {
  // A user's preset with the identifier "general" is listed among the built-in ones and not a
  // second time under the user's.
  EXPECT_EQ(call_json(pelko_term_preset_editing_ordered_choices,
                      {{"builtIn", Value::array()}, {"user", {{{"id", "general"}, {"name", "Mine"}}}}}),
            (Value{{"builtInOrder", {"general"}}, {"userOrder", Value::array()}}));
  // Names sort by exact case with capitals first, so "B" precedes "b" and "Zeta" precedes "alpha";
  // the two presets named "B" stay in the order 2, 3.
  EXPECT_EQ(call_json(pelko_term_preset_editing_ordered_choices,
                      {{"builtIn", {{{"id", "1"}, {"name", "b"}}, {{"id", "2"}, {"name", "B"}}, {{"id", "3"}, {"name", "B"}}}},
                       {"user", {{{"id", "u"}, {"name", "alpha"}}, {{"id", "z"}, {"name", "Zeta"}}}}}),
            (Value{{"builtInOrder", {"2", "3", "1"}}, {"userOrder", {"z", "u"}}}));
  EXPECT_EQ(call(pelko_term_preset_editing_ordered_choices, R"({"builtIn":[{"id":"a"}],"user":[]})"), std::nullopt);

  struct Permission {
    const char* id;
    bool built_in;
    const char* action;
    bool allowed;
  };
  // The general preset may be edited but not deleted even when it is not built in; a built-in one
  // allows neither.
  const Permission permissions[] = {
      {"general", false, "delete", false}, {"general", false, "edit", true}, {"mine", false, "delete", true},
      {"tech", true, "edit", false},       {"tech", true, "delete", false},
  };
  for (const auto& p : permissions) {
    EXPECT_EQ(call_json(pelko_term_preset_editing_permission, {{"id", p.id}, {"isBuiltIn", p.built_in}, {"action", p.action}}),
              (Value{{"allowed", p.allowed}}))
        << p.id << " " << p.action;
  }
  EXPECT_EQ(call(pelko_term_preset_editing_permission, R"({"id":"a","isBuiltIn":false,"action":"Edit"})"), std::nullopt);

  struct Safety {
    std::string id;
    bool safe;
  };
  // Letters outside ASCII are accepted, as is the single character for the Roman numeral four,
  // while spaces and dots are not. 64 characters is the last length that passes.
  const Safety ids[] = {{"", false},     {"a b", false}, {"a.b", false}, {"\u00dcn\u00efcode_1-x", true},
                        {std::string(64, 'a'), true}, {std::string(65, 'a'), false}, {"\u2163", true}};
  for (const auto& c : ids) {
    EXPECT_EQ(call_json(pelko_term_preset_safe_identifier, {{"id", c.id}}), (Value{{"isSafe", c.safe}})) << c.id;
  }
  // Counted in characters: 64 two-byte letters are safe.
  std::string cyrillic;
  for (int i = 0; i < 64; ++i) cyrillic += "\u0436";
  EXPECT_EQ(call_json(pelko_term_preset_safe_identifier, {{"id", cyrillic}}), (Value{{"isSafe", true}}));
}

}  // namespace
}  // namespace pelko::testing
