// The compact panel's placement rules and the small records of placement and summary views.
#include <gtest/gtest.h>

#include <cmath>

#include "Dictation/CompactPanelPlacement.h"
#include "Dictation/SubtitleFramePlacement.h"
#include "Dictation/SummaryNameSpans.h"

namespace {

using namespace Qt::StringLiterals;

// Checks the pure rules behind the panel's place, the equality and text form of the small records,
// and the search for names in a summary. Nothing here opens a window: tables of input and expected
// result go straight through the functions, and a row's name is printed when it fails.
TEST(CompactPanelPlacement, Place) {
  const PixelRect left{0, 0, 1920, 1040};
  const PixelRect right{1920, 0, 1280, 1000};
  const PixelRect anchor{100, 800, 600, 200};  // centre (400, 900)
  // Centred on the anchor the panel would start at (400 - 150, 900 - 200) = (250, 700). The left
  // screen is 1040 high, so its lowest top edge is 1040 - 400 = 640, which gives (250, 640).
  const PixelSize panel{300, 400};
  // The x of 1920 lies on both screens' edges and the first listed wins, so the panel moves back
  // to 1920 - 300 = 1620. With no screens the anchor is the bound; the panel is taller than it,
  // and the top edge, 800, is kept.
  const struct {
    const char* name;
    std::optional<PixelPoint> remembered;
    std::vector<PixelRect> areas;
    PixelPoint placed;
  } cases[] = {
      {"the remembered place on its screen", PixelPoint{2000, 100}, {left, right}, {2000, 100}},
      {"the remembered place on a removed screen: centred on the anchor", PixelPoint{4000, 100}, {left, right},
       {250, 640}},
      {"a point on the right edge belongs to the screen", PixelPoint{1920, 100}, {left, right}, {1620, 100}},
      {"kept inside the remembered screen", PixelPoint{3100, 900}, {left, right}, {2900, 600}},
      {"no screen holds the anchor: the first screen", std::nullopt, {right}, {1920, 600}},
      {"no screens: inside the anchor itself", std::nullopt, {}, {250, 800}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompactPanelPlacement::Place(c.remembered, anchor, panel, c.areas), c.placed) << c.name;
  }
}

TEST(PlacementRecords, DisplaysAndPieces) {
  using SubtitleFramePlacement::Display;
  const PixelRect area{0, 0, 1920, 1080};
  // NaN is unequal to itself as a plain double, so this holds only because the record treats two
  // NaN scalings as equal.
  EXPECT_EQ((Display{area, std::nan("")}), (Display{area, std::nan("")}));
  EXPECT_NE((Display{area, 1.0}), (Display{area, 1.25}));
  EXPECT_NE((Display{area, 1.0}), (Display{{0, 0, 1920, 1040}, 1.0}));
  EXPECT_EQ((Display{area, 1.25}).ToString(), u"Display { WorkingArea = 0, 0, 1920, 1080, Scaling = 1.25 }"_s);

  EXPECT_EQ((SummaryNameSpans::Piece{u"Anna"_s, true}), (SummaryNameSpans::Piece{u"Anna"_s, true}));
  EXPECT_NE((SummaryNameSpans::Piece{u"Anna"_s, true}), (SummaryNameSpans::Piece{u"Anna"_s, false}));
}

TEST(SummaryNameSpans, FoundOrdersMergesAndKeepsInflectedEndings) {
  using Spans = std::vector<SummaryNameSpans::Span>;
  // A span is a start and a length in QChars. In "спросили Анну." the stem "Анн" is found at 9 and
  // grows over its ending to 4, leaving the full stop out. In "Ann-Mary" the three stems' spans
  // overlap or touch and come back as one, {0, 8}.
  const struct {
    const char* name;
    QString text;
    QStringList stems;
    Spans spans;
  } cases[] = {
      {"spans of later stems come back in text order", u"Борис и Анна"_s, {u"Анн"_s, u"Борис"_s}, {{0, 5}, {8, 4}}},
      {"an ending belongs to the name", u"спросили Анну."_s, {u"Анн"_s}, {{9, 4}}},
      {"a stem inside a word is no name", u"Жанна"_s, {u"анн"_s, u"Анн"_s}, {}},
      {"letter case counts", u"анна"_s, {u"Анн"_s}, {}},
      {"overlapping and touching spans merge", u"Ann-Mary"_s, {u"Ann"_s, u"Mary"_s, u"Ann-M"_s}, {{0, 8}}},
      {"every occurrence", u"Ann, Ann"_s, {u"Ann"_s}, {{0, 3}, {5, 3}}},
  };
  for (const auto& c : cases) EXPECT_EQ(SummaryNameSpans::Found(c.text, c.stems), c.spans) << c.name;
}

}  // namespace
