/*
 * Styled runs are read from JSON, and from them come the body font size, the recognition of list
 * lines and the joining of blocks. The tests call the C++ functions directly, so a refusal shows
 * up as an exception here, not as an empty answer. Joining depends on the list test, which decides
 * how far apart two blocks stand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terms/styled_text/runs.h"
#include "json/keys.h"
#include "json/reader.h"

namespace pelko::testing {
namespace {

using styled_text::StyledRun;

// The argument must be well-formed JSON, because the parsed value is dereferenced without a check.
// The refusals tested below concern the shape of the list, not its syntax.
std::vector<StyledRun> decode(const char* runs) {
  const auto value = json::parse(runs);
  return styled_text::decode_styled_blocks(&*value);
}

double body_size(const char* runs) { return styled_text::body_font_size_of_runs(decode(runs)); }

TEST(StyledRuns, ReadEveryRunOrRefuseTheList) {
  // A style flag of the wrong kind, such as "yes", reads as false, whereas a missing or
  // non-numeric fontSize refuses the whole list.
  const auto runs = decode(
      (R"([{"text":"a","fontSize":12,"isBold":true,"isItalic":"yes","extra":1},{"text":"","fontSize":9.5,"isMonospaced":true}])"));
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "a");
  EXPECT_TRUE(runs[0].is_bold);
  EXPECT_FALSE(runs[0].is_italic);
  EXPECT_EQ(runs[1].font_size, 9.5);
  EXPECT_TRUE(runs[1].is_monospaced);
  EXPECT_TRUE(decode("[]").empty());
  for (const char* bad : {R"([{"text":"a"}])", R"([{"text":"a","fontSize":"12"}])", R"([{"fontSize":12}])",
                          R"([{"text":"a","fontSize":12},3])", R"({"text":"a","fontSize":12})"}) {
    EXPECT_THROW(decode(bad), json::Refused) << bad;
  }
}

// Characters are summed per size across separate runs: 2 + 2 at size 12 beat 3 at size 14. In both
// ties here the larger, later size wins. The emoji case would give 20 if code points were counted,
// 7 against 3, but as characters it is 2 against 3.
TEST(StyledBodySize, TakesTheSizeOfMostCharacters) {
  EXPECT_EQ(body_size("[]"), 0.0);
  EXPECT_EQ(body_size(R"([{"text":"Title","fontSize":24},{"text":"fourteen chars","fontSize":12}])"), 12.0);
  EXPECT_EQ(body_size(R"([{"text":"same","fontSize":12},{"text":"four","fontSize":14}])"), 14.0);
  EXPECT_EQ(body_size(R"([{"text":"ab","fontSize":12},{"text":"abc","fontSize":14},{"text":"cd","fontSize":12}])"), 12.0);
  EXPECT_EQ(body_size(R"([{"text":"","fontSize":10},{"text":"","fontSize":11}])"), 11.0);
  // A family emoji and a flag are one character each.
  EXPECT_EQ(body_size(R"([{"text":"\ud83d\udc68\u200d\ud83d\udc69\u200d\ud83d\udc67\ud83c\uddfa\ud83c\udde6","fontSize":20},)"
                      R"({"text":"abc","fontSize":10}])"),
            10.0);
}

TEST(StyledListItem, BeginsWithAHyphenOrANumberAndAStop) {
  struct Case {
    const char* text;
    bool item;
  };
  // The number may be any numeric sign, such as a superscript two or a Roman numeral, but white
  // space must follow the stop. That rules out "1.", "1.5 kg" and "1.2. sub".
  const Case cases[] = {
      {"1. word", true},  {"12. word", true}, {"\u00b2. sup", true}, {"\u2167. roman", true}, {"- ", true},
      {"- item", true},   {"1.", false},      {"1.5 kg", false},     {"a. word", false},      {"1.2. sub", false},
      {". x", false},     {"-item", false},   {"\u2022 item", false}, {"* item", false},      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(styled_text::is_list_line(c.text), c.item) << c.text;
}

TEST(StyledJoin, PutsListItemsOnConsecutiveLines) {
  struct Case {
    std::vector<std::string> texts;
    const char* joined;
  };
  // One line feed separates two neighbouring list lines, and two separate any other pair. Empty
  // texts are not skipped, so "a", "" and "b" end up four line feeds apart.
  const Case cases[] = {
      {{}, ""},
      {{"only"}, "only"},
      {{"1. a", "2. b"}, "1. a\n2. b"},
      {{"plain", "- item"}, "plain\n\n- item"},
      {{"- a", "- b", "c"}, "- a\n- b\n\nc"},
      {{"- a", "text", "- b"}, "- a\n\ntext\n\n- b"},
      {{"a", "", "b"}, "a\n\n\n\nb"},
  };
  for (const auto& c : cases) EXPECT_EQ(styled_text::join_styled_blocks(c.texts), c.joined) << c.joined;
}

}  // namespace
}  // namespace pelko::testing
