/*
 * Fixes which texts parse accepts and what it makes of them. The result is empty for a text that
 * is refused as a whole, so a test asks either whether there is a value or what kind and content
 * it has. The limits covered are nesting depth, the range of numbers, duplicate keys and the
 * validity of UTF-8 and escapes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "json/reader.h"

namespace pelko::json {
namespace {

std::string nested_arrays_in_object(int arrays) {
  // The object is a level of its own, so the depth is the number of arrays plus one.
  return "{\"k\":" + std::string(arrays, '[') + std::string(arrays, ']') + "}";
}

TEST(JsonReader, AcceptsOnlyOneValueSurroundedByTheFourWhiteSpaces) {
  for (const char* text : {"{}", "{}   ", "\n{}\t", " \r\n\t[1, 2]\r\n", "\"x\"", "0", "true", "null"}) {
    EXPECT_TRUE(parse(text)) << text;
  }
  // A byte order mark, a form feed and a vertical tab are not JSON white space, so they are
  // refused even around a good value.
  for (const char* text : {"", "   ", "{} a", "{},{}", "{\"a\":1,}", "[1,]", "{", "\"open", "tru",
                           "\xEF\xBB\xBF{}", "{}\f", "\v{}", "{\"a\" 1}", "{1:2}", "[01]", "[1.]",
                           "[.5]", "[1e]", "[+1]", "[-]", "NaN", "[Infinity]", "{'a':1}"}) {
    EXPECT_FALSE(parse(text)) << text;
  }
}

TEST(JsonReader, NestingCountsTheOutermostValue) {
  EXPECT_TRUE(parse(nested_arrays_in_object(126)));   // 127 levels
  EXPECT_FALSE(parse(nested_arrays_in_object(127)));  // 128 levels
  EXPECT_TRUE(parse(std::string(127, '[') + std::string(127, ']')));
  EXPECT_FALSE(parse(std::string(128, '[') + std::string(128, ']')));
  // Depth must be stopped while reading: a recursive reader without a limit could run out of stack
  // on this text.
  EXPECT_FALSE(parse(std::string(100000, '[')));
}

TEST(JsonReader, NumberKindsFollowTheLiteral) {
  struct Case {
    const char* literal;
    Value::value_t kind;
  };
  // A plain literal is unsigned, one with a minus is signed, and either becomes a float once it
  // leaves its 64-bit range: -9223372036854775808 still fits, and one less does not. A fraction or
  // an exponent makes a float even of a whole value, and -0 is a float because an integer cannot
  // keep its sign.
  const Case cases[] = {
      {"3", Value::value_t::number_unsigned},
      {"0", Value::value_t::number_unsigned},
      {"18446744073709551615", Value::value_t::number_unsigned},
      {"18446744073709551616", Value::value_t::number_float},
      {"-1", Value::value_t::number_integer},
      {"-9223372036854775808", Value::value_t::number_integer},
      {"-9223372036854775809", Value::value_t::number_float},
      {"-0", Value::value_t::number_float},
      {"3.0", Value::value_t::number_float},
      {"3e0", Value::value_t::number_float},
      {"1E2", Value::value_t::number_float},
  };
  for (const auto& c : cases) {
    const auto value = parse(c.literal);
    ASSERT_TRUE(value) << c.literal;
    EXPECT_EQ(value->type(), c.kind) << c.literal;
  }
  EXPECT_TRUE(std::signbit(parse("-0")->get<double>()));
  EXPECT_EQ(parse("18446744073709551616")->get<double>(), 18446744073709551616.0);
}

TEST(JsonReader, ALiteralBeyondADoubleIsUnparsableWhileATinyOneReadsAsZero) {
  EXPECT_FALSE(parse("1e309"));
  EXPECT_FALSE(parse("-1e400"));
  // Without a fraction or an exponent this still goes the way of a float, as it is too long for an
  // integer, and then exceeds the largest double.
  EXPECT_FALSE(parse(std::string(400, '9')));
  EXPECT_EQ(parse("1e-400")->get<double>(), 0.0);
  // A negative literal too small for a double becomes -0.0, not 0.0.
  EXPECT_TRUE(std::signbit(parse("-0.0001e-400")->get<double>()));
  EXPECT_EQ(parse("4.9e-324")->get<double>(), 4.9e-324);
  EXPECT_EQ(parse("1.7976931348623157e308")->get<double>(), 1.7976931348623157e308);
}

TEST(JsonReader, TheLastOfDuplicateKeysWins) {
  const auto value = parse(R"({"stableRounds": 3, "x": 0, "stableRounds": 1})");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->at("stableRounds"), 1u);
  // The earlier value is replaced, not kept beside the later one, so two keys remain.
  EXPECT_EQ(value->size(), 2u);
}

TEST(JsonReader, TextsMustBeUtf8WithValidEscapes) {
  EXPECT_EQ(parse("\"слово\"")->get<std::string>(), "слово");
  EXPECT_EQ(parse(R"("\u0041\u00e9\ud83d\ude00\/\b\f\n\r\t\"\\")")->get<std::string>(),
            "A\xC3\xA9\xF0\x9F\x98\x80/\b\f\n\r\t\"\\");
  // The length is given because a plain "\0" literal would compare as an empty text.
  EXPECT_EQ(parse(R"("\u0000")")->get<std::string>(), std::string(1, '\0'));
  // The byte cases are a byte that UTF-8 never uses, an overlong form, an encoded surrogate, a
  // code point above U+10FFFF and a sequence cut short. The others are raw control characters, an
  // unknown escape, surrogate halves without their partner and incomplete hex digits.
  for (const char* text : {"\"\xFF\"", "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "{\"a\":\"\xE2\x82\"}",
                           "\"\x01\"", "\"tab\there\"", R"("\x")", R"("\ud83d")", R"("\ude00")", R"("\ud83d\u0041")",
                           R"("\u12")", R"("\u12G4")"}) {
    EXPECT_FALSE(parse(text)) << text;
  }
  EXPECT_TRUE(parse("\"\x7F\""));
}

}  // namespace
}  // namespace pelko::json
