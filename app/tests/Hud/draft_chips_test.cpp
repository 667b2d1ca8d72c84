// The live draft as chip words, their row, the chip text colour and the word-by-word reveal.
#include <gtest/gtest.h>

#include <optional>

#include "Hud/DraftChips.h"
#include "Hud/DraftReveal.h"

namespace {

using namespace Qt::StringLiterals;

// Ten units per character.
double TenEach(const QString& text) { return 10.0 * text.size(); }

// Each word is "word" plus a separating space, so start offsets advance by 5: 0, 5, 10. With
// `TenEach` a word measures 40, which `Arrange` turns into a chip of 56.
std::vector<DraftChipWord> Words(int count) {
  std::vector<DraftChipWord> words;
  for (int i = 0; i < count; ++i) words.push_back({u"word"_s, 5 * i, true});
  return words;
}

TEST(DraftChips, AWordCrossingIntoTheTailIsNotConfirmed) {
  // The two parts are joined before they are split, so "wor" and "ld" make one word. "world"
  // starts at 6 and ends at 11, past the 9 confirmed characters, and a word counts as confirmed
  // only when all of it lies in the confirmed part.
  EXPECT_EQ(DraftChips::Tokens(u"Hello wor"_s, u"ld again"_s),
            (std::vector<DraftChipWord>{{u"Hello"_s, 0, true}, {u"world"_s, 6, false}, {u"again"_s, 12, false}}));
  // The no-break space separates words just as a tab or a plain space does.
  EXPECT_TRUE(DraftChips::Tokens(u" \t"_s, u"\u00A0"_s).empty()) << "white space only gives no chips";

  const auto before = DraftChips::Tokens(u"one two"_s, QString());
  // "two" has moved into the tail here, yet text and start are the same, so the prefix still
  // covers both old words.
  EXPECT_EQ(DraftChips::UnchangedPrefix(before, DraftChips::Tokens(u"one"_s, u" two three"_s)), 2) << "confirmation is not compared";
  EXPECT_EQ(DraftChips::UnchangedPrefix(before, DraftChips::Tokens(u"one too"_s, QString())), 1);
}

TEST(DraftChips, ArrangeKeepsTheNewestChipInViewAndClipsAWideWord) {
  // Each chip is 2 characters of 10 plus 16 of padding, 36 in all. The second starts after a gap
  // of 6, at 42, and the row ends at 78, which fits in 200 and therefore needs no offset.
  const auto fits = DraftChips::Arrange(DraftChips::Tokens(u"ab cd"_s, QString()), 200, TenEach);
  EXPECT_EQ(fits.Slots, (std::vector<DraftChipArrangement::Slot>{{0, 36}, {42, 36}}));
  EXPECT_EQ(fits.TotalWidth, 78);
  EXPECT_EQ(fits.Offset, 0);
  EXPECT_EQ(fits.Drawn, (std::vector<int>{0, 1}));

  // Unclipped, this chip would be 26 * 10 + 16 = 276 wide.
  const auto wide = DraftChips::Arrange(DraftChips::Tokens(u"abcdefghijklmnopqrstuvwxyz"_s, QString()), 100, TenEach);
  EXPECT_EQ(wide.Slots.front().Width, 100) << "as wide as the viewport";

  // The row is 10 * 56 + 9 * 6 = 614 wide, so it shifts by -514. Chip 8 then spans -18 to 38 and
  // is still partly visible, while chip 7 ends at -24 and is left out of `Drawn`.
  const auto overflow = DraftChips::Arrange(Words(10), 100, TenEach);  // chips of 56 with gaps of 6
  EXPECT_EQ(overflow.Offset, 100 - overflow.TotalWidth);
  const auto& last = overflow.Slots.back();
  EXPECT_EQ(last.X + last.Width + overflow.Offset, 100) << "the newest chip ends at the right edge";
  EXPECT_EQ(overflow.Drawn, (std::vector<int>{8, 9}));

  // All 100 chips would fit in this viewport, so the 64 is a cap on how many are drawn, whatever
  // the room.
  EXPECT_EQ(DraftChips::Arrange(Words(100), 1e6, TenEach).Drawn.size(), 64u);
  // An empty row and a negative viewport must give a plain zero width, not a negative one.
  EXPECT_EQ(DraftChips::Arrange({}, -5, TenEach).TotalWidth, 0);
}

TEST(DraftChips, WidthsAndTextColour) {
  EXPECT_EQ(DraftChips::MinimumWidth(300, 4, 7), 300 - 24 + 112 + 36 + 16);
  // The ribbon takes its wanted 420 where there is room. In the next case 400 less 32 leaves 368,
  // which wins over 420.
  EXPECT_EQ(DraftChips::RibbonWidth(1000, 300, 420), 420);
  EXPECT_EQ(DraftChips::RibbonWidth(400, 300, 420), 368);
  EXPECT_TRUE(DraftChips::UsesDarkText(255, 255, 255));
  EXPECT_FALSE(DraftChips::UsesDarkText(0, 0, 0));
}

// Returns an optional so that the result can go straight into `Offer` and compare directly with
// `Current(...).Line`, where no value means no draft.
std::optional<DraftLine> Line(const QString& confirmed, const QString& tail = {}) { return DraftLine{confirmed, tail}; }

TEST(DraftReveal, ABurstOfNewWordsAppearsWithin350Milliseconds) {
  DraftReveal reveal;
  reveal.Offer(Line(u"one two three"_s), 0, false);
  EXPECT_EQ(reveal.Current(0).Line, Line(u"one"_s)) << "a first draft starts with one word";
  // With the last argument true the whole line shows at once; with false the same line started
  // with a single word.
  reveal.Offer(Line(u"one two three"_s), 1000, true);
  ASSERT_EQ(reveal.Current(1000).Line, Line(u"one two three"_s));

  // Five new words share the 350 ms, so one appears every 70 ms: "four" at 2000, "five" at 2070,
  // and "eight" at 2280. One millisecond early, at 2069, nothing has changed.
  reveal.Offer(Line(u"one two three"_s, u" four five six seven eight"_s), 2000, false);
  EXPECT_EQ(reveal.Current(2000), (DraftReveal::Shown{true, Line(u"one two three"_s, u" four"_s)}));
  EXPECT_EQ(reveal.Current(2069).Changed, false);
  EXPECT_EQ(reveal.Current(2070).Line, Line(u"one two three"_s, u" four five"_s));
  EXPECT_EQ(reveal.Current(2280).Line, Line(u"one two three"_s, u" four five six seven eight"_s));

  // The eight words on screen moved from the tail to the confirmed part, which does not make them
  // new, so "nine" is the one word left to reveal.
  reveal.Offer(Line(u"one two three four five six seven eight nine"_s), 3000, false);
  EXPECT_EQ(reveal.Current(3000).Line, Line(u"one two three four five six seven eight nine"_s)) << "one new word shows at once";
}

TEST(DraftReveal, ADraftThatDroppedItsFirstWordsKeepsTheRestOnScreen) {
  DraftReveal reveal;
  reveal.Offer(Line(u"a b c d"_s), 0, true);
  reveal.Current(0);
  // The end of the shown line, "c d", matches the start of the new one, so both words stay and the
  // reveal goes on with "e". Two new words come 120 ms apart, not 350 / 2 = 175, so "f" appears at
  // 220.
  reveal.Offer(Line(u"c d e f"_s), 100, false);
  EXPECT_EQ(reveal.Current(100).Line, Line(u"c d e"_s));
  EXPECT_EQ(reveal.Current(219).Line, Line(u"c d e"_s));
  EXPECT_EQ(reveal.Current(220).Line, Line(u"c d e f"_s));
}

TEST(DraftReveal, AnEmptyDraftClearsOnceThenStaysQuiet) {
  DraftReveal reveal;
  reveal.Offer(Line(u"word"_s), 0, false);
  // The result is dropped on purpose: the call puts "word" on screen, so that the empty draft
  // below has something to clear.
  reveal.Current(0);
  // White space in both parts counts as no draft. `Changed` is true for the first read after the
  // clearing and false for the next, so a caller can redraw on that flag alone.
  reveal.Offer(Line(u"  "_s, u"\n"_s), 10, false);
  EXPECT_EQ(reveal.Current(10), (DraftReveal::Shown{true, std::nullopt}));
  EXPECT_EQ(reveal.Current(20), (DraftReveal::Shown{false, std::nullopt}));
}

}  // namespace
