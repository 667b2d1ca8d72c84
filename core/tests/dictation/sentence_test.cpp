/*
 * Checks the lookup of the sentence or word at a caret. The offset counts graphemes unless the
 * request asks for UTF-16 units, and the unit is a sentence unless a word is asked for. Finding
 * nothing is a valid answer with a null value, separate from a refused request.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"
#include "json/writer.h"

namespace pelko::testing {
namespace {

using json::Value;

std::optional<std::string> found_at(const Value& request) {
  return call(pelko_sentence_at, json::write(request));
}

// Maps a null pointer to JSON null, since a string cannot be built from one.
std::string found(const char* text) { return json::write(Value{{"found", text ? Value(text) : Value(nullptr)}}); }

TEST(SentenceAt, SentencesAndWordsAtACaret) {
  const char* two = "Hello world. How are you?";
  struct Case {
    Value request;
    const char* expected;
  };
  // Offsets outside the text are clamped to its ends. Offset 12 is the space after "world.", which
  // belongs to the sentence and word before it; a leading space has no word before it, so the
  // result is null. In UTF-16 the emoji takes units 1 and 2: offset 1 touches the end of "a",
  // while offset 2 falls inside the pair and moves on to "b".
  const Case cases[] = {
      {{{"text", two}, {"offset", 15}}, "How are you?"},
      {{{"text", two}, {"offset", 5}}, "Hello world."},
      {{{"text", two}, {"offset", 12}}, "Hello world."},
      {{{"text", two}, {"offset", 100}}, "How are you?"},
      {{{"text", two}, {"offset", -3}}, "Hello world."},
      {{{"text", two}, {"offset", 3}, {"unit", "word"}}, "Hello"},
      {{{"text", two}, {"offset", 5}, {"unit", "word"}}, "Hello"},
      {{{"text", two}, {"offset", 12}, {"unit", "word"}}, "world"},
      {{{"text", two}, {"offset", 100}, {"unit", "word"}}, "you"},
      {{{"text", " hello"}, {"offset", 0}, {"unit", "word"}}, nullptr},
      {{{"text", "   "}, {"offset", 1}}, nullptr},
      {{{"text", "a\xF0\x9F\x98\x80" "b"}, {"unit", "word"}, {"offsetIn", "utf16"}, {"offset", 0}}, "a"},
      {{{"text", "a\xF0\x9F\x98\x80" "b"}, {"unit", "word"}, {"offsetIn", "utf16"}, {"offset", 1}}, "a"},
      {{{"text", "a\xF0\x9F\x98\x80" "b"}, {"unit", "word"}, {"offsetIn", "utf16"}, {"offset", 2}}, "b"},
      {{{"text", "a\xF0\x9F\x98\x80" "b"}, {"unit", "word"}, {"offsetIn", "utf16"}, {"offset", 3}}, "b"},
      {{{"text", "a\xF0\x9F\x98\x80" "b"}, {"unit", "word"}, {"offsetIn", "utf16"}, {"offset", 9}}, "b"},
      // A letter with a combining accent is one grapheme but two UTF-16 units.
      {{{"text", "e\xCC\x81t\xC3\xA9 x"}, {"unit", "word"}, {"offset", 4}}, "x"},
      {{{"text", "e\xCC\x81t\xC3\xA9 x"}, {"unit", "word"}, {"offsetIn", "utf16"}, {"offset", 4}}, "e\xCC\x81t\xC3\xA9"},
      {{{"text", "Привет, мир! Как дела?"}, {"offset", 14}}, "Как дела?"},
      {Value::object(), nullptr},
      {{{"text", nullptr}, {"offset", nullptr}, {"unit", nullptr}, {"offsetIn", nullptr}}, nullptr},
  };
  // Offset 4 in the accented text shows why the counting unit matters: as graphemes it is "x", as
  // UTF-16 units it is the space before it, which gives the first word.
  for (const auto& c : cases) EXPECT_EQ(found_at(c.request), found(c.expected)) << c.request.dump();
}

TEST(SentenceAt, RefusesKeysOfAnotherKind) {
  // 2.0 is refused although it is whole, and the large number is one above the signed 64-bit
  // maximum. Text is not required, so its absence is not what causes these refusals.
  for (const char* request : {R"({"offset":2.0})", R"({"offset":"2"})", R"({"offset":9223372036854775808})",
                              R"({"unit":"paragraph"})", R"({"unit":1})", R"({"offsetIn":"bytes"})",
                              R"({"text":1})", "[]"}) {
    EXPECT_FALSE(call(pelko_sentence_at, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
