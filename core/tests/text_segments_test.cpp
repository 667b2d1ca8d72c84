/*
 * Checks sentence and grapheme segmentation by reaching the same answer in two ways: a query at
 * one byte position against a pass over the whole text, and a cluster count against the boundary
 * list. Positions are UTF-8 byte offsets, and a boundary list holds both ends, so n segments give
 * n + 1 entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/segments.h"

namespace pelko::testing {
namespace {

// The sentence around a position, found from a nearby certain start, is the one that segmenting
// the whole text gives.
TEST(TextSegments, SentenceAroundAgreesWithTheWholeText) {
  const std::vector<std::string> texts = {
      "Hello world. How are you? Fine!  Thanks.",
      "Mr. Smith met Dr. Watson. They talked.\r\nThen «Bye.» He left. ok. Yes?! No.",
      "e.g. the U.S. Army. It is 3.14 now. А потом. Он ушёл… Вот? «Да!» Нет.",
      "Line one\nLine two.\u2029Next para. \u00ABQuote.\u00BB End",
      "a.B c.  D\t? E\u00A0. F \"G.\" H",
      "   ",
      ".",
  };
  for (const std::string& text : texts) {
    const auto bounds = text::boundaries(text, text::Segmentation::sentence);
    for (std::size_t segment = 0; segment + 1 < bounds.size(); ++segment) {
      for (std::size_t position = bounds[segment]; position < bounds[segment + 1]; ++position) {
        // Skips positions inside a multi-byte character: the top two bits of a UTF-8 continuation
        // byte are 10.
        if (position > 0 && position < text.size() && (static_cast<unsigned char>(text[position]) & 0xC0) == 0x80) continue;
        const text::Span span = text::sentence_around(text, position);
        EXPECT_EQ(span.start, bounds[segment]) << text << " @" << position;
        EXPECT_EQ(span.end, bounds[segment + 1]) << text << " @" << position;
      }
    }
  }
}

TEST(TextSegments, GraphemesOfCommonAndCombiningText) {
  struct Case {
    const char* text;
    std::size_t count;
  };
  // A lone \r before \r\n makes two clusters, and three regional indicators make one flag pair
  // plus one left over.
  const Case cases[] = {
      {"", 0}, {"abc", 3}, {"a\r\nb", 3}, {"\r\r\n", 2}, {"e\u0301", 1}, {"\u0431\u0483\u0432", 2},
      {"\U0001F469\u200D\U0001F4BB!", 2}, {"\U0001F1F7\U0001F1FA\U0001F1FA", 2}, {"\u1100\u1161\u11A8", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::grapheme_count(c.text), c.count) << c.text;
    EXPECT_EQ(text::grapheme_count(c.text), text::boundaries(c.text, text::Segmentation::grapheme).size() - 1) << c.text;
  }
  // A position inside a cluster moves forward to the next start, so 2, between \r and \n, gives 3.
  // One past the end falls back to the start of the last cluster.
  EXPECT_EQ(text::grapheme_start("a\r\nb", 2), 3u);
  EXPECT_EQ(text::grapheme_start("a\r\nb", 9), 3u);
  EXPECT_EQ(text::grapheme_start("e\u0301x", 1), 3u);
}

}  // namespace
}  // namespace pelko::testing
