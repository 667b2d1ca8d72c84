/*
 * Checks what follows after dictated text is inserted: the feedback shown, the timings for
 * confirming a paste, and where the selection ends up. The tests send JSON requests and compare
 * the answer texts exactly, so key order and number format are part of what they fix.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

TEST(DictationInsertion, FeedbackFollowsTheResult) {
  struct Case {
    const char* request;
    const char* answer;
  };
  // The message for "clipboardOnly" depends on the hotkey flag, and a flag that is not a truth
  // value, such as "yes", counts as false instead of refusing the request. A blocked and a failed
  // insertion both answer a null outcome, but only the failed one still remembers the text.
  const Case cases[] = {
      {R"({"outcome":"pasted","hasPasteLastHotkey":true})",
       R"({"hudMessageKey":null,"outcome":"pasted","remembersText":true})"},
      {R"({"outcome":"clipboardOnly"})",
       R"({"hudMessageKey":"hud.insertClipboardOnly","outcome":"clipboardOnly","remembersText":true})"},
      {R"({"outcome":"clipboardOnly","hasPasteLastHotkey":"yes"})",
       R"({"hudMessageKey":"hud.insertClipboardOnly","outcome":"clipboardOnly","remembersText":true})"},
      {R"({"outcome":"clipboardOnly","hasPasteLastHotkey":true})",
       R"({"hudMessageKey":"hud.insertNoField","outcome":"clipboardOnly","remembersText":true})"},
      {R"({"outcome":"blockedBySecureInput"})",
       R"({"hudMessageKey":"hud.insertSecureInput","outcome":null,"remembersText":false})"},
      {R"({"outcome":"failed"})", R"({"hudMessageKey":"hud.insertFailed","outcome":null,"remembersText":true})"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_dictation_insertion, c.request), c.answer) << c.request;
  // Outcomes are matched with their case, and unlike the hotkey flag a wrong outcome refuses the
  // request.
  for (const char* request : {"{}", R"({"outcome":"Pasted"})", R"({"outcome":null})", R"({"outcome":1})"}) {
    EXPECT_FALSE(call(pelko_dictation_insertion, request)) << request;
  }
}

TEST(DictationInsertion, PasteConfirmationTimings) {
  EXPECT_EQ(call(pelko_paste_confirmation, nullptr),
            R"({"attempts":15,"restoreDelayMilliseconds":250,"stepMilliseconds":100})");
}

TEST(DictationInsertion, EndOfInsertSelection) {
  struct Case {
    const char* request;
    const char* answer;
  };
  // Only an empty selection at or past the old end moves, and it moves to the old length plus the
  // inserted length. Start 10 and start 12 therefore both give 10 + 5 = 15, not 17 for the latter,
  // while start 9 or a selection of length 2 is returned unchanged.
  const Case cases[] = {
      {R"({"selectionStart":10,"selectionLength":0,"oldLength":10,"insertedLength":5})",
       R"({"selectionLength":0,"selectionStart":15})"},
      {R"({"selectionStart":9,"selectionLength":0,"oldLength":10,"insertedLength":5})",
       R"({"selectionLength":0,"selectionStart":9})"},
      {R"({"selectionStart":10,"selectionLength":2,"oldLength":10,"insertedLength":5})",
       R"({"selectionLength":2,"selectionStart":10})"},
      {R"({"selectionStart":12,"selectionLength":0,"oldLength":10,"insertedLength":5})",
       R"({"selectionLength":0,"selectionStart":15})"},
      // The end of the new text is exact even past the signed range.
      {R"({"selectionStart":9223372036854775807,"selectionLength":0,"oldLength":9223372036854775807,"insertedLength":9223372036854775807})",
       R"({"selectionLength":0,"selectionStart":18446744073709551614})"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_end_insert_selection, c.request), c.answer) << c.request;

  // Holds the rest of the object with its closing brace; the loop puts the opening brace and the
  // start in front.
  const std::string valid = R"("selectionLength":0,"oldLength":10,"insertedLength":5)";
  // "10.0" and "1e1" equal ten but are not written as integers, and 9223372036854775808 is one
  // past the largest signed 64-bit value.
  for (const char* start : {"-1", "10.0", "1e1", "9223372036854775808", "null", "\"10\""}) {
    EXPECT_FALSE(call(pelko_end_insert_selection, "{\"selectionStart\":" + std::string(start) + "," + valid + "}"))
        << start;
  }
  EXPECT_FALSE(call(pelko_end_insert_selection, R"({"selectionStart":1,"selectionLength":0,"oldLength":-3,"insertedLength":5})"));
  EXPECT_FALSE(call(pelko_end_insert_selection, R"({"selectionStart":1,"selectionLength":0,"oldLength":3})"));
}

}  // namespace
}  // namespace pelko::testing
