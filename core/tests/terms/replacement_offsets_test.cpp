/*
 * Replacing words shifts the text after them, and these tests check the map between old and new
 * positions and the segments rebuilt with it. The map is two parallel lists: equal places in
 * correctedPoints and originalPoints name the same spot in both texts. Rebuilding moves each
 * segment's start and end through that map, trims the result and drops segments with nothing left.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

const Value delete_um = Value::array({{{"heard", "um"}, {"write", ""}}});

// Positions count characters, not bytes: "héllo" ends at 5 although "é" takes two bytes in UTF-8.
TEST(ReplacementOffsets, PointsFollowEveryStep) {
  EXPECT_EQ(call_json(pelko_replacements_apply_with_offsets, {{"entries", Value::array()}, {"text", "héllo"}}),
            (Value{{"corrected", "héllo"},
                   {"correctedPoints", {0, 1, 2, 3, 4, 5}},
                   {"originalPoints", {0, 1, 2, 3, 4, 5}}}));
  // A replaced span contributes only its two ends. "um" covers 3 to 5 in the original and nothing
  // in the result, so 3 appears twice in correctedPoints and 4 is absent from originalPoints.
  EXPECT_EQ(call_json(pelko_replacements_apply_with_offsets, {{"entries", delete_um}, {"text", "so um yes"}}),
            (Value{{"corrected", "so  yes"},
                   {"correctedPoints", {0, 1, 2, 3, 3, 4, 5, 6, 7}},
                   {"originalPoints", {0, 1, 2, 3, 5, 6, 7, 8, 9}}}));
  // A capitalised write text counts what was written.
  EXPECT_EQ(call_json(pelko_replacements_apply_with_offsets,
                      {{"entries", Value::array({{{"heard", "x"}, {"write", "ßa"}}})}, {"text", "X"}}),
            (Value{{"corrected", "SSa"}, {"correctedPoints", {0, 3}}, {"originalPoints", {0, 1}}}));
  EXPECT_EQ(call(pelko_replacements_apply_with_offsets, R"({"entries":[{"heard":"a"}],"text":"a"})"), std::nullopt);
}

TEST(ReplacementOffsets, SegmentsAreCarriedOverAndTrimmed) {
  struct Case {
    const char* name;
    Value entries;
    const char* text;
    Value segments;  // [start, length] pairs
    Value answer;    // [index, text, start, length] quadruples
  };
  // With this entry "ab c" becomes "wxyz c". The segment from 1 to 4 starts inside the match, so
  // its start moves to the match's end at 4 and its end to 6; skipping the space leaves "c" at 5.
  const Value grow = Value::array({{{"heard", "ab"}, {"write", "wxyz"}}});
  // Trimming removes spaces and tabs but keeps a line feed, so "ab\n" stays whole. A length past
  // the end is cut to the text.
  const Case cases[] = {
      {"deleted span vanishes, whole text keeps both spaces", delete_um, "so um yes", {{3, 2}, {0, 9}},
       {{1, "so  yes", 0, 7}}},
      {"leading space is skipped", Value::array(), "a hello", {{1, 6}}, {{0, "hello", 2, 5}}},
      {"spaces and tabs only", Value::array(), "a \t b", {{1, 3}}, Value::array()},
      {"line feed stays at the end", Value::array(), "ab\ncd", {{0, 3}}, {{0, "ab\n", 0, 3}}},
      {"start beyond the text", Value::array(), "abc", {{7, 2}}, Value::array()},
      {"start inside a grown span maps to its end", grow, "ab c", {{1, 3}}, {{0, "c", 5, 1}}},
      {"range reaches past the end", Value::array(), "abc", {{1, 99}}, {{0, "bc", 1, 2}}},
      {"no segments", Value::array(), "abc", Value::array(), Value::array()},
  };
  for (const auto& c : cases) {
    Value segments = Value::array();
    for (const auto& s : c.segments) segments.push_back({{"textStart", s[0]}, {"textLength", s[1]}, {"startTime", 1.5}});
    Value expected = Value::array();
    // The index is the segment's place in the request. It ties an answer back to its source once
    // others have been dropped, as in the first case, where only segment 1 survives.
    for (const auto& a : c.answer) expected.push_back({{"index", a[0]}, {"text", a[1]}, {"textStart", a[2]}, {"textLength", a[3]}});
    const Value request = {{"entries", c.entries}, {"text", c.text}, {"segments", segments}};
    const Value answer = call_json(pelko_replacements_rebuild_segments, request);
    EXPECT_EQ(answer["segments"], expected) << c.name;
  }
}

TEST(ReplacementOffsets, BadSegmentsRefuse) {
  // Offsets must be written as integers: 1.0 and 1e0 are refused although both equal 1.
  const char* requests[] = {
      R"({"entries":[],"text":"a"})",
      R"({"entries":[],"text":"a","segments":{}})",
      R"({"entries":[],"text":"a","segments":[1]})",
      R"({"entries":[],"text":"a","segments":[{"textStart":0}]})",
      R"({"entries":[],"text":"a","segments":[{"textStart":-1,"textLength":1}]})",
      R"({"entries":[],"text":"a","segments":[{"textStart":0,"textLength":1.0}]})",
      R"({"entries":[],"text":"a","segments":[{"textStart":0,"textLength":1e0}]})",
  };
  for (const char* request : requests) EXPECT_EQ(call(pelko_replacements_rebuild_segments, request), std::nullopt) << request;
}

}  // namespace
}  // namespace pelko::testing
