/*
 * Checks that JsonReader::Parse takes text nested up to 127 levels and returns a discarded value
 * for deeper or malformed text, with the default and the ordered JSON type alike.
 */
#include <gtest/gtest.h>

#include <string>

#include "Foundation/JsonReader.h"

namespace {

// The inner text supplies the last levels, so the wrapper goes round it levels - 1 times:
// Nested(3, "[", "[]", "]") gives "[[[]]]". An opening that adds two levels counts twice: in the
// mixed case 63 pairs and the two levels of "[{}]" make 128.
std::string Nested(int levels, const std::string& open, const std::string& inner, const std::string& close) {
  std::string text;
  for (int level = 1; level < levels; ++level) text += open;
  text += inner;
  for (int level = 1; level < levels; ++level) text += close;
  return text;
}

TEST(JsonReader, ReadsUpTo127LevelsAndRefusesDeeperOrBrokenText) {
  const struct {
    const char* name;
    std::string text;
    bool parses;
  } cases[] = {
      {"127 arrays", Nested(127, "[", "[]", "]"), true},
      {"128 arrays", Nested(128, "[", "[]", "]"), false},
      {"127 objects", Nested(127, "{\"a\":", "{}", "}"), true},
      {"128 objects, the outermost counted", Nested(128, "{\"a\":", "{}", "}"), false},
      {"128 levels mixed", Nested(64, "{\"a\":[", "[{}]", "]}"), false},
      {"100000 arrays", Nested(100000, "[", "[]", "]"), false},
      {"a scalar", "7", true},
      {"trailing content", "{} x", false},
      {"not JSON", "{\"a\":", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(!JsonReader::Parse(c.text).is_discarded(), c.parses);
    EXPECT_EQ(!JsonReader::Parse<nlohmann::ordered_json>(c.text).is_discarded(), c.parses);
  }
  EXPECT_EQ(JsonReader::Parse(Nested(127, "[", "[]", "]")).dump(), Nested(127, "[", "[]", "]"));
}

}  // namespace
