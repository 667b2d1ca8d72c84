/*
 * Checks how typed values are taken out of a parsed JSON object. A kind, such as Unsigned or
 * LenientTextList, says which JSON values it accepts, and a method of Keys, such as required or
 * lenient, says what happens when the key is absent, null or of another kind. A refusal is thrown
 * as Refused, and the helpers turn it into nullopt so that it can be compared like a value. The
 * kind given to a number by the parser matters here, since Unsigned and Signed go by it and not by
 * the numeric value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "json/keys.h"
#include "json/reader.h"

namespace pelko::json {
namespace {

// Reads {"k": <literal>} with one kind and gives the value, or none when the request is refused.
template <class Kind, class Read>
std::optional<typename Kind::type> read_key(const std::string& literal, Read read) {
  // The literal has to parse first, so that nullopt means a refused value and not a broken test
  // text.
  const auto request = parse("{\"k\":" + literal + "}");
  EXPECT_TRUE(request) << literal;
  // Keys is built inside the try because its constructor can throw Refused as well, as it does for
  // a list.
  try {
    return read(Keys(request.value()));
  } catch (const Refused&) {
    return std::nullopt;
  }
}

template <class Kind>
std::optional<typename Kind::type> required(const std::string& literal) {
  return read_key<Kind>(literal, [](const Keys& keys) { return keys.required<Kind>("k"); });
}

TEST(JsonKeys, NumberKinds) {
  EXPECT_EQ(required<Unsigned>("3"), 3u);
  EXPECT_EQ(required<Unsigned>("18446744073709551615"), 18446744073709551615u);
  // 3.0 and 3e0 equal 3 but are floats to the parser, and so are -0 and 18446744073709551616,
  // which no longer fits 64 bits.
  for (const char* other : {"3.0", "3e0", "-1", "-0", "18446744073709551616", "\"3\"", "true"}) {
    EXPECT_FALSE(required<Unsigned>(other)) << other;
  }
  EXPECT_EQ(required<Signed>("-1"), -1);
  // The parser reads a literal without a minus as unsigned, so Signed must also take unsigned
  // values up to this limit. One more is refused instead of wrapping round to a negative number.
  EXPECT_EQ(required<Signed>("9223372036854775807"), 9223372036854775807);
  for (const char* other : {"-0", "9223372036854775808", "1.0", "\"-1\""}) {
    EXPECT_FALSE(required<Signed>(other)) << other;
  }
  // The element type of the list is deduced from the first entry, so only that one has to name
  // std::pair.
  for (const auto& [literal, value] : {std::pair{"3", 3.0}, {"3.0", 3.0}, {"3e0", 3.0}, {"-1", -1.0},
                                      {"18446744073709551616", 18446744073709551616.0}}) {
    EXPECT_EQ(required<Number>(literal), value) << literal;
  }
  // -0.0 == 0.0 holds, so comparing values would not notice a lost sign.
  EXPECT_TRUE(std::signbit(*required<Number>("-0")));
  EXPECT_FALSE(required<Number>("\"3\""));
}

TEST(JsonKeys, TextsTruthValuesAndLists) {
  EXPECT_EQ(required<Text>("\"слово\""), "слово");
  EXPECT_FALSE(required<Text>("3"));
  EXPECT_EQ(required<Truth>("false"), false);
  for (const char* other : {"0", "1", "\"true\""}) EXPECT_FALSE(required<Truth>(other)) << other;

  EXPECT_EQ(required<TextList>("[]"), std::vector<std::string>{});
  EXPECT_EQ(required<TextList>(R"(["a","b"])"), (std::vector<std::string>{"a", "b"}));
  // One element of another kind refuses a strict list as a whole.
  EXPECT_FALSE(required<TextList>(R"(["a",1])"));
  EXPECT_FALSE(required<TextList>("\"a\""));
  EXPECT_EQ(required<UnsignedList>("[1,2]"), (std::vector<std::uint64_t>{1, 2}));
  EXPECT_FALSE(required<UnsignedList>("[1,-2]"));
  // The lenient list of texts drops what is no text, so positions shift: "b" moves from 3 to 1.
  EXPECT_EQ(required<LenientTextList>(R"(["a",1,null,"b",[]])"), (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(required<LenientTextList>("{}"));
  EXPECT_EQ(required<TruthList>("[true,false]"), (std::vector<bool>{true, false}));
  EXPECT_FALSE(required<TruthList>("[true,0]"));
  // The lenient list of numbers keeps an empty place for what is no number, so positions still
  // match the request.
  EXPECT_EQ(required<LenientNumberList>(R"([1,"x",null,-2.5])"),
            (std::vector<std::optional<double>>{1.0, std::nullopt, std::nullopt, -2.5}));
  EXPECT_FALSE(required<LenientNumberList>("1"));
}

TEST(JsonKeys, TheFourReadingRules) {
  // absent, null, another kind, the kind
  struct Case {
    const char* request;
    // One column for each way of reading; an empty value means that the reading refuses.
    std::optional<std::uint64_t> required, optional, null_refused, lenient;
  };
  const auto none = std::nullopt;
  // The default 7 differs from the 3 in the requests, so a default taken by mistake would show.
  // Null is where optional and optional_null_refused part, and a value of another kind is where
  // only lenient still gives the default.
  const Case cases[] = {
      {"{}", none, 7u, 7u, 7u},
      {R"({"k":null})", none, 7u, none, 7u},
      {R"({"k":"3"})", none, none, none, 7u},
      {R"({"k":3})", 3u, 3u, 3u, 3u},
      {R"({"K":3})", none, 7u, 7u, 7u},  // keys match case-sensitively
  };
  for (const auto& c : cases) {
    const Value request = *parse(c.request);
    const Keys keys(request);
    const auto attempt = [&](auto read) -> std::optional<std::uint64_t> {
      try {
        return read();
      } catch (const Refused&) {
        return std::nullopt;
      }
    };
    EXPECT_EQ(attempt([&] { return keys.required<Unsigned>("k"); }), c.required) << c.request;
    EXPECT_EQ(attempt([&] { return keys.optional<Unsigned>("k", 7); }), c.optional) << c.request;
    EXPECT_EQ(attempt([&] { return keys.optional_null_refused<Unsigned>("k", 7); }), c.null_refused) << c.request;
    EXPECT_EQ(attempt([&] { return keys.lenient<Unsigned>("k", 7); }), c.lenient) << c.request;
  }
  const Value empty = *parse("{}");
  const Value text = *parse(R"({"k":"v"})");
  const Value list = *parse("[]");
  EXPECT_EQ(Keys(empty).optional<Text>("k"), std::nullopt);
  EXPECT_EQ(Keys(text).optional<Text>("k"), "v");
  // The braces matter: Keys(list) as a statement would declare a variable named list instead of
  // reading the one above.
  EXPECT_THROW(Keys{list}, Refused);
}

TEST(JsonKeys, ChoicesFallBackWhileEnumeratorsRefuse) {
  // Static storage lets the lambdas below use the array without capturing it.
  static constexpr std::string_view modes[] = {"hold", "toggle"};
  const auto choice = [](const std::string& literal) {
    return read_key<Choice>(literal, [](const Keys& keys) { return keys.optional("k", "hold", Choice{modes}); });
  };
  EXPECT_EQ(choice("\"toggle\""), "toggle");
  // A text outside the list gives the default, but a number is still refused: Choice forgives an
  // unknown name, not another kind.
  EXPECT_EQ(choice("\"Toggle\""), "hold");
  EXPECT_EQ(choice("null"), "hold");
  EXPECT_FALSE(choice("1"));

  const auto enumerator = [](const std::string& literal) {
    return read_key<Enumerator>(literal, [](const Keys& keys) { return keys.required("k", Enumerator{modes}); });
  };
  EXPECT_EQ(enumerator("\"toggle\""), "toggle");
  EXPECT_FALSE(enumerator("\"Toggle\""));
  EXPECT_FALSE(enumerator("1"));
  EXPECT_EQ(Enumerator{modes}.position("toggle"), 1u);
  // For an unknown text, position gives the length of the list, here 2, so check the result before
  // using it as an index.
  EXPECT_EQ(Enumerator{modes}.position("Toggle"), 2u);
}

TEST(JsonKeys, RecordsAreSearchedByTheirTextId) {
  // The list holds entries that the search must pass over: a bare number, an id that is a number
  // and a record without an id. The id "b" occurs twice, and the first record, with n 1, is the
  // one found.
  const auto list = parse(R"([1, {"id": 2}, {"name": "x"}, {"id": "b", "n": 1}, {"id": "a"}, {"id": "b", "n": 2}])");
  const auto records = *Records{}.read(*list);
  ASSERT_NE(find_by_id(records, "b"), nullptr);
  EXPECT_EQ(find_by_id(records, "b")->at("n"), 1);
  EXPECT_NE(find_by_id(records, "a"), nullptr);
  // The numeric id 2 does not match the text "2".
  EXPECT_EQ(find_by_id(records, "2"), nullptr);
  EXPECT_EQ(find_by_id(records, "B"), nullptr);
}

}  // namespace
}  // namespace pelko::json
