/*
 * Pins down the repetition check on generated tokens, the word-character test and the text tail
 * used to show an answer's end. The loop cases build parallel lists of tokens and pieces with a
 * small builder, then compare the verdict on each pair with the expected one. The character and
 * tail cases pass literals directly, including broken UTF-8.
 */
#include "repetition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelko::llama {
namespace {

struct Generated {
  std::vector<int> tokens;
  std::vector<std::string> pieces;

  // Appends `times` copies of the period, given as pieces; equal pieces are equal tokens.
  Generated& repeat(const std::vector<std::string>& period, int times) {
    for (int i = 0; i < times; ++i) {
      for (const std::string& piece : period) {
        // The hash only makes equal pieces share a number; the cases rest on equality, not on the
        // number itself.
        tokens.push_back(static_cast<int>(std::hash<std::string>{}(piece) % 100000));
        pieces.push_back(piece);
      }
    }
    // Returning the object lets a case chain a prefix and a loop; the chain is copied into its
    // case before the temporary dies.
    return *this;
  }
};

std::vector<std::string> distinct_words(int count) {
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i) words.push_back(" w" + std::to_string(i));
  return words;
}

TEST(RepetitionLoop, NeedsEnoughRepetitionsOfAPeriodWithAWord) {
  struct Case {
    const char* name;
    Generated generated;
    bool loop;
  };
  // The cases bracket the limits: 24 repeated tokens pass and 23 fail (12 x 2 and 8 x 3 also reach
  // 24), three rounds suffice for periods 8 to 32, and period 33 fails even with 132 tokens.
  const Case cases[] = {
      {"24 equal words", Generated{}.repeat({" go"}, 24), true},
      {"23 equal words", Generated{}.repeat({" go"}, 23), false},
      {"24 equal words after others", Generated{}.repeat({"x", "y"}, 1).repeat({" go"}, 24), true},
      {"word and mark 12 times", Generated{}.repeat({" yes", "!"}, 12), true},
      {"word and mark 11 times", Generated{}.repeat({" yes", "!"}, 11), false},
      {"mark and space 12 times", Generated{}.repeat({"!", " "}, 12), false},
      {"48 line breaks", Generated{}.repeat({"\n"}, 48), false},
      {"48 emoji", Generated{}.repeat({"😀"}, 48), false},
      {"period 8 three times", Generated{}.repeat(distinct_words(8), 3), true},
      {"period 8 under three times", Generated{}.repeat(distinct_words(8), 2).repeat({" w0"}, 7), false},
      {"period 9 three times", Generated{}.repeat(distinct_words(9), 3), true},
      {"period 32 three times", Generated{}.repeat(distinct_words(32), 3), true},
      {"period 33 four times", Generated{}.repeat(distinct_words(33), 4), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_repetition_loop(c.generated.tokens, c.generated.pieces), c.loop) << c.name;
  }
}

TEST(RepetitionLoop, UnequalListsNeverLoop) {
  Generated generated = Generated{}.repeat({" go"}, 30);
  // Leaves 30 tokens against 29 pieces. Both are above the 24 that count as a loop, so only the
  // unequal lengths can give false.
  generated.pieces.pop_back();
  EXPECT_FALSE(is_repetition_loop(generated.tokens, generated.pieces));
}

TEST(WordCharacter, LettersAndDigitsOfAnyScriptButNotPunctuationOrSymbols) {
  // The literal "\xd0" "a" is split because "a" is a hex digit and would join the escape. It puts
  // a cut-off lead byte before a letter, which must still be found.
  for (const char* piece : {"a", "Z", "7", "ª", "²", "µ", "¼", "À", "ж", "ї", "中", "𝔸", " x!", "\xd0" "a"}) {
    EXPECT_TRUE(has_word_character(piece)) << piece;
  }
  // Signs such as × and ÷ lie among the Latin-1 letters, so a plain range test would accept them.
  // The last entries are stray or cut-off bytes: "\xe4\xb8" is 中 without its third byte.
  for (const char* piece : {"", "!", " ", "\n", "«", "©", "×", "÷", "—", "€", "→", "─", "⸮", "、",
                            "！", "\xEF\xBB\xBF", "\xEF\xBF\xBD", "😀", "\xff", "\x80" "\x80", "\xd0",
                            "\xe4\xb8"}) {
    EXPECT_FALSE(has_word_character(piece)) << piece;
  }
}

TEST(TextTail, TakesTheLastCharactersAndShowsLineFeeds) {
  // Counts characters, not bytes: the line feed is one of the five kept, and three Cyrillic
  // letters take six bytes.
  EXPECT_EQ(text_tail("abc\ndef", 5), "c⏎def");
  EXPECT_EQ(text_tail("привет", 3), "вет");
  EXPECT_EQ(text_tail("ab", 240), "ab");
  EXPECT_EQ(text_tail("", 3), "");
}

}  // namespace
}  // namespace pelko::llama
