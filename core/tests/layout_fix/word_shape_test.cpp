#include <gtest/gtest.h>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/short_rule/short_rule.h"
#include "layout_fix/word_shape/word_shape.h"

namespace pelko::testing {
namespace {

using namespace layout_fix;
using Span = std::pair<std::size_t, std::size_t>;

TEST(LayoutFixWordShape, CoreSpanCutsNonWordEdges) {
  EXPECT_EQ(word_core_span(U"'word'"), (Span{1, 5}));
  EXPECT_EQ(word_core_span(U"«слово»"), (Span{1, 6}));
  EXPECT_EQ(word_core_span(U"end."), (Span{0, 3}));
  EXPECT_EQ(word_core_span(U"..."), (Span{3, 3}));
  EXPECT_EQ(word_core_span(U"\u02BCtwas"), (Span{1, 5}));
  EXPECT_EQ(word_core_span(U"don't"), (Span{0, 5}));
}

TEST(LayoutFixWordShape, ComparisonFormKeepsOnlyALeadingCapital) {
  EXPECT_EQ(lowercase_word_string(U"Moscow"), "Moscow");
  EXPECT_EQ(lowercase_word_string(U"NASA"), "nasa");
  EXPECT_EQ(lowercase_word_string(U"iPhone"), "iphone");
  EXPECT_EQ(lowercase_word_string(U"ПрИвет"), "привет");
  EXPECT_EQ(lowercase_word_string(U""), "");
}

TEST(LayoutFixWordShape, AddressesAreRecognisedCaseSensitively) {
  for (const char* text : {"example.com", "pelko.io", "https", "www.x", "a://b", "site.info"}) {
    EXPECT_TRUE(looks_like_url(text)) << text;
  }
  for (const char* text : {"notes.txt", ".com", "EXAMPLE.COM", "htt", "plain"}) {
    EXPECT_FALSE(looks_like_url(text)) << text;
  }
}

TEST(LayoutFixWordShape, NeighbouringKeysOnAStaggeredKeyboard) {
  const std::uint16_t typed = 1 * 16 + 4;
  const std::u32string other = U"cat";
  struct Case {
    int row, column;
    bool apart;
  };
  for (const Case c : {Case{1, 5, true}, {1, 3, true}, {2, 4, true}, {2, 3, true}, {2, 5, false}, {0, 4, true},
                       {0, 5, true}, {0, 3, false}, {1, 6, false}, {3, 4, false}}) {
    const std::unordered_map<char32_t, std::uint16_t> positions{{U'a', static_cast<std::uint16_t>(c.row * 16 + c.column)}};
    EXPECT_EQ(one_adjacent_key_apart(U"CXt", {0, typed, 0}, other, positions), c.apart) << c.row << "," << c.column;
  }
  const std::unordered_map<char32_t, std::uint16_t> beside{{U'a', 1 * 16 + 5}, {U'o', 1 * 16 + 5}};
  EXPECT_FALSE(one_adjacent_key_apart(U"cxx", {0, typed, typed}, U"cao", beside));   // two differences
  EXPECT_FALSE(one_adjacent_key_apart(U"cat", {0, typed, 0}, U"cat", beside));       // no difference
  EXPECT_FALSE(one_adjacent_key_apart(U"cxt", {0, typed}, U"cat", beside));          // positions short
  EXPECT_FALSE(one_adjacent_key_apart(U"cxt", {0, 0xFFFF, 0}, U"cat", beside));      // no position
  EXPECT_FALSE(one_adjacent_key_apart(U"cxt", {0, typed, 0}, U"cut", beside));       // letter not on the map
}

TEST(LayoutFixWordShape, BlockingKinds) {
  struct Case {
    std::u32string word;
    std::uint8_t language;
    bool abbreviation;
    const char* kind;
  };
  const Case cases[] = {
      {U"", en, false, "short"},
      {U"abc123", en, false, "digits"},
      {U"x²", en, false, "digits"},
      {U"Example.COM", ru, false, "url"},
      {U"my_var", en, false, "code"},
      {U"my_var", ru, false, nullptr},
      {U"camelCase", en, false, "code"},
      {U"NASA", en, false, "caps"},
      {U"NASA", en, true, nullptr},
      {U"NASAX", en, false, nullptr},
      {U"A", en, false, nullptr},
      {U"word", en, false, nullptr},
  };
  for (const auto& c : cases) {
    const auto kind = word_blocking_kind(c.word, c.language, c.abbreviation);
    EXPECT_EQ(kind.value_or("none"), std::string_view(c.kind ? c.kind : "none")) << static_cast<int>(c.word.size());
  }
  EXPECT_FALSE(letters_unlike_cyrillic(U"123", ru));   // no letters
  EXPECT_FALSE(letters_unlike_cyrillic(U"qwe1", en));  // only Russian and Ukrainian are judged
  EXPECT_FALSE(letters_unlike_cyrillic(U"при1", ru));
  EXPECT_TRUE(letters_unlike_cyrillic(U"йцу1", ru));  // no word of either language holds йцу
}

TEST(LayoutFixWordShape, EnglishApostrophes) {
  for (const char* word : {"don't", "we're", "they'll", "it's", "O'clock", "l'amour", "'tis", "y\u2019all", "plain"}) {
    EXPECT_TRUE(english_apostrophe_ok(word)) << word;
  }
  for (const char* word : {"a't", "'re", "o'k", "do'n't", "wo'rd", "x'yz"}) {
    EXPECT_FALSE(english_apostrophe_ok(word)) << word;
  }
}

TEST(LayoutFixShortRule, ShortWordsAreJudgedByTheListsLongerOnesByTheHost) {
  struct Case {
    std::u32string word;
    std::uint8_t language;
    std::optional<bool> known;
    bool word_of_language;
  };
  const Case cases[] = {
      {U"ok", en, false, true},         // common list wins over the host
      {U"qz", en, true, false},         // an unlisted two-letter word is none whatever the host says
      {U"OK", en, std::nullopt, true},  // the lists compare lookup forms
      {U"abcd", en, true, true},
      {U"xqzv", en, false, false},
      {U"don't", en, false, true},      // four letters: a listed short word
      {U"linux", en, false, true},
      {U"redis", en, std::nullopt, true},
      {U"qwzxy", en, false, false},
      {U"qwzxy", en, true, true},
      {U"linux", ru, false, false},
      {U"''", en, true, false},
      {U"щас", ru, std::nullopt, true},
      {U"щас", uk, std::nullopt, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(short_word_rule(c.word, c.language, c.known), c.word_of_language) << static_cast<int>(c.word.size());
  }
  EXPECT_FALSE(is_common_two_letter_word(en, "OK"));
  EXPECT_FALSE(is_common_two_letter_word(de, "ok"));
  EXPECT_FALSE(is_frequent_or_short_listed(en, U""));
}

TEST(LayoutFixShortRule, TwoLetterNearMissOverTheInterjections) {
  const auto words = two_letter_interjections();
  const std::uint16_t o = 1 * 16 + 9, i = 1 * 16 + 8, far = 3 * 16 + 1;
  const std::unordered_map<char32_t, std::uint16_t> letters{{U'o', o}, {U'i', i}, {U'h', 2 * 16 + 6}};
  EXPECT_TRUE(two_letter_near_miss(words, U"ho", {0, 0}, letters));
  EXPECT_TRUE(two_letter_near_miss(words, U"Ih", {i, 0}, letters));
  EXPECT_FALSE(two_letter_near_miss(words, U"xh", {far, 0}, letters));
  EXPECT_FALSE(two_letter_near_miss(words, U"oh", {o, 0}, letters));
  EXPECT_FALSE(two_letter_near_miss(words, U"ih", {0xFFFF, 0}, letters));
  EXPECT_FALSE(two_letter_near_miss(words, U"oq", {o, 0}, letters));  // the key typed for h lies far from it
  EXPECT_FALSE(two_letter_near_miss(words, U"ih", {i, 0}, {}));       // the intended letter has no key
  EXPECT_FALSE(two_letter_near_miss(words, U"o", {o}, letters));
  EXPECT_FALSE(two_letter_near_miss(words, U"ohh", {o, 0, 0}, letters));
  EXPECT_FALSE(two_letter_near_miss(words, U"ih", {i}, letters));
}

}  // namespace
}  // namespace pelko::testing
