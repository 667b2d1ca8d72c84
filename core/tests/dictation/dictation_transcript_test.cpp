/*
 * Checks how dictated pieces are put together: dropping words that the next piece repeats,
 * deciding what happens at the seam between two pieces, and joining a whole list. The join rows
 * expect what the seam rules give when applied from left to right, so a change to a seam rule can
 * also change the join results.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"
#include "json/writer.h"

namespace pelko::testing {
namespace {

using json::Value;

std::string text(const char* value) { return json::write(Value{{"text", value}}); }

TEST(DictationTranscript, DedupeOverlapDropsRepeatedWords) {
  struct Case {
    const char* previous;
    const char* next;
    const char* expected;
  };
  // The longest run of words that ends the previous text and starts the new one is dropped: three
  // of the four in "a a a a". Words compare without case or punctuation, so a lone dash equals a
  // lone ellipsis, and a capital final sigma equals the plain small one. Whitespace is collapsed
  // even when nothing repeats. The eleven-word repeat stays whole because the overlap searched is
  // shorter than that.
  const Case cases[] = {
      {"we went to the", "to the park", "park"},
      {"Hello, world.", "World! Again", "Again"},
      {"so —", "… right", "right"},
      {"a b", "  two   words ", "two words"},
      {" \n", "x\ty", "x y"},
      {"a a a", "a a a a", "a"},
      {"ΟΔΟΣ", "οδοσ end", "end"},
      {"1 2 3 4 5 6 7 8 9 10 11", "1 2 3 4 5 6 7 8 9 10 11 12", "1 2 3 4 5 6 7 8 9 10 11 12"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_dictation_transcript_dedupe_overlap, json::write(Value{{"previous", c.previous}, {"new", c.next}})),
              text(c.expected))
        << c.previous << " | " << c.next;
  }
}

TEST(DictationTranscript, SeamDecidesSpaceCaseAndPeriod) {
  struct Case {
    Value previous;
    const char* piece;
    const char* answer;
  };
  // After a period, a piece in lower case removes that period, while a capital keeps it. After "?"
  // or "!" the piece gets a capital, which may lengthen it, as ß becomes SS. After a letter the
  // first letter is lowered, even in NASA. An ellipsis neither loses a character nor forces a
  // capital. The answer is null when nothing is to be appended, yet "?!" is kept when there is no
  // text before it.
  const Case cases[] = {
      {nullptr, "  Hello.  ", R"({"dropsPreviousCharacters":0,"lastCharacter":".","toAppend":"Hello."})"},
      {nullptr, "?!", R"({"dropsPreviousCharacters":0,"lastCharacter":"!","toAppend":"?!"})"},
      {".", "and then", R"({"dropsPreviousCharacters":1,"lastCharacter":"n","toAppend":" and then"})"},
      {".", "And then", R"({"dropsPreviousCharacters":0,"lastCharacter":"n","toAppend":" And then"})"},
      {"?", "yes", R"({"dropsPreviousCharacters":0,"lastCharacter":"s","toAppend":" Yes"})"},
      {"!", "ßo", R"({"dropsPreviousCharacters":0,"lastCharacter":"o","toAppend":" SSo"})"},
      {"\u2026", "yes", R"({"dropsPreviousCharacters":0,"lastCharacter":"s","toAppend":" yes"})"},
      {"a", "Hello there", R"({"dropsPreviousCharacters":0,"lastCharacter":"e","toAppend":" hello there"})"},
      {"a", "NASA", R"({"dropsPreviousCharacters":0,"lastCharacter":"A","toAppend":" nASA"})"},
      {" ", ". Next", R"({"dropsPreviousCharacters":0,"lastCharacter":"t","toAppend":"Next"})"},
      {"", "next", R"({"dropsPreviousCharacters":0,"lastCharacter":"t","toAppend":"next"})"},
      {"x", ". ?", R"({"dropsPreviousCharacters":0,"lastCharacter":"?","toAppend":" ?"})"},
      {"x", "\u2026 more", "{\"dropsPreviousCharacters\":0,\"lastCharacter\":\"e\",\"toAppend\":\" \u2026 more\"}"},
      {"x", "e\u0301!", "{\"dropsPreviousCharacters\":0,\"lastCharacter\":\"!\",\"toAppend\":\" e\u0301!\"}"},
      {"x", "?!", "null"},
      {".", "...", "null"},
      {"x", "   ", "null"},
  };
  for (const auto& c : cases) {
    Value request = {{"piece", c.piece}};
    // A null row leaves the key out, so these rows cover a missing previous character; an empty
    // string is a row of its own.
    if (!c.previous.is_null()) request["previousLastCharacter"] = c.previous;
    EXPECT_EQ(call(pelko_dictation_transcript_seam, json::write(request)), c.answer) << request.dump();
  }
  EXPECT_FALSE(call(pelko_dictation_transcript_seam, R"({"piece":"a","previousLastCharacter":1})"));
  EXPECT_FALSE(call(pelko_dictation_transcript_seam, R"({"previousLastCharacter":"a"})"));
}

TEST(DictationTranscript, JoinRunsTheSeamsInOrder) {
  struct Case {
    Value pieces;
    const char* expected;
  };
  // In the first row "and more" takes the period off "Hello.", "Right?" is lowered after a letter,
  // and "sure" gets its capital from the question mark. In the third row "..." adds nothing, so
  // the next piece still meets the period after "Привет" and removes it.
  const Case cases[] = {
      {{"Hello.", "and more", "Right?", "sure"}, "Hello and more right? Sure"},
      {{"", "   ", "Text"}, "Text"},
      {{"Привет.", "...", "как дела"}, "Привет как дела"},
      {Value::array(), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_dictation_transcript_join, json::write(Value{{"pieces", c.pieces}})), text(c.expected));
  }
  // One element that is not a string refuses the whole list; it is not skipped as a blank piece
  // is.
  EXPECT_FALSE(call(pelko_dictation_transcript_join, R"({"pieces":["a",1]})"));
  EXPECT_FALSE(call(pelko_dictation_transcript_join, R"({"pieces":["a",null]})"));
}

}  // namespace
}  // namespace pelko::testing
