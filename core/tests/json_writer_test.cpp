/*
 * Fixes the exact text that the writer gives for a value, so that equal values give equal answers
 * byte for byte. Floats are tested alone through write_float and then read back with parse, while
 * whole values go through write, which sorts keys, leaves out white space and escapes as little as
 * possible.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "json/reader.h"
#include "json/writer.h"

namespace pelko::json {
namespace {

std::string float_text(double value) {
  std::string out;
  write_float(out, value);
  return out;
}

TEST(JsonWriter, FloatsTakeTheShortestRoundTripFormInTheFrameNotation) {
  struct Case {
    double value;
    const char* text;
  };
  // Plain notation runs from 0.00001 up to below 1e16, and outside that range an exponent is used,
  // with a plus sign when it is positive. Whole values keep ".0", so that they read back as floats
  // and not as integers. JSON has no infinity and no NaN, so these become null.
  const Case cases[] = {
      {3.0, "3.0"},
      {100.0, "100.0"},
      {0.25, "0.25"},
      {0.00001, "0.00001"},
      {0.000001, "1e-6"},
      {1.5e-7, "1.5e-7"},
      {1e15, "1000000000000000.0"},
      {1.5e15, "1500000000000000.0"},
      {1e16, "1e+16"},
      {1.2345e16, "1.2345e+16"},
      {-0.0, "-0.0"},
      {0.0, "0.0"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {123456.789, "123456.789"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {5e-324, "5e-324"},
      {18446744073709551616.0, "1.8446744073709552e+19"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
      {std::nan(""), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(float_text(c.value), c.text) << c.text;
}

TEST(JsonWriter, EveryFiniteFloatReadsBackTheSame) {
  // 9.999999999999999e15 lies just below the change to exponents at 1e16.
  for (const double value : {0.1, 2.0 / 3.0, 1e-5, 9.999999999999999e15, 1e22, 4.35e-6, 123e-300}) {
    const auto back = parse(float_text(value));
    ASSERT_TRUE(back) << value;
    EXPECT_EQ(back->get<double>(), value);
  }
}

TEST(JsonWriter, SortsKeysAtEveryLevelAndWritesNoWhiteSpace) {
  EXPECT_EQ(write(*parse(R"({"b":1,"a":[{"y":2,"x":1}]})")), R"({"a":[{"x":1,"y":2}],"b":1})");
  // Keys sort by bytes, so "Z" comes before "a", and "confirmed" comes before the longer
  // "confirmedWords" that starts with it.
  EXPECT_EQ(write(*parse(R"({"confirmedWords":1,"confirmed":"","a":2,"Z":3})")),
            R"({"Z":3,"a":2,"confirmed":"","confirmedWords":1})");
  EXPECT_EQ(write(*parse(R"({"\u00e9":1,"z":2})")), "{\"z\":2,\"\xC3\xA9\":1}");  // byte order
  EXPECT_EQ(write(*parse(R"([ -1 , 18446744073709551615, -9223372036854775808, true, null, "", [], {} ])")),
            R"([-1,18446744073709551615,-9223372036854775808,true,null,"",[],{}])");
}

TEST(JsonWriter, EscapesOnlyTheQuoteTheBackslashAndControlCharacters) {
  EXPECT_EQ(write(Value("\x01")), R"("\u0001")");
  // The length 2 is needed because the text begins with a zero byte, where a plain literal would
  // end.
  EXPECT_EQ(write(Value(std::string("\0\x1f", 2))), R"("\u0000\u001f")");
  EXPECT_EQ(write(Value("a\"b\\c\b\t\n\f\r")), R"("a\"b\\c\b\t\n\f\r")");
  // Characters beyond ASCII, the slash, 0x7F and the line separator U+2028 pass through unescaped.
  EXPECT_EQ(write(Value("é/\x7F\xE2\x80\xA8")), "\"é/\x7F\xE2\x80\xA8\"");
  EXPECT_EQ(write(Value::object({{"k\n", 1}})), R"({"k\n":1})");
}

}  // namespace
}  // namespace pelko::json
