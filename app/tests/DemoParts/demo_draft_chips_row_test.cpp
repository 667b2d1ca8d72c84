// The live draft's chips row that the HUD lessons and the HUD demonstration show: the newest words,
// the tail dimmed, and the chips' background with the text colour it takes.
#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>

#include "DemoParts/DemoDraftChipsRow.h"

namespace {

using namespace Qt::StringLiterals;

TEST(DemoDraftChipsRow, ShowsTheNewestSevenWordsWithTheTailDimmed) {
  DemoDraftChipsRow row;
  row.Show(DraftLine{u"a b c d e f"_s, u" g h i"_s});
  const QVariantList chips = row.Item()->property("chips").toList();
  ASSERT_EQ(chips.size(), 7);
  EXPECT_EQ(chips.front().toMap()[u"text"_s].toString(), u"c"_s);
  EXPECT_EQ(chips.back().toMap()[u"text"_s].toString(), u"i"_s);
  EXPECT_TRUE(chips[3].toMap()[u"confirmed"_s].toBool());
  EXPECT_FALSE(chips[4].toMap()[u"confirmed"_s].toBool());
  row.Show(DraftLine{u"  "_s, u" "_s});
  EXPECT_TRUE(row.Item()->property("chips").toList().isEmpty());

  // A colour text that is not "#RRGGBB" gives white chips, and white takes dark text.
  row.Show(DraftLine{u"kept"_s, QString()});
  row.ApplyBackground(u"white"_s, 0.5);
  EXPECT_EQ(row.Background(), QColor(255, 255, 255, 128));
  EXPECT_TRUE(row.DarkText());
  EXPECT_EQ(row.Item()->property("chips").toList().size(), 1);
  row.ApplyBackground(u"#102030"_s, 2);
  EXPECT_EQ(row.Background(), QColor(0x10, 0x20, 0x30, 255));
  EXPECT_FALSE(row.Item()->property("darkText").toBool());
}

}  // namespace
