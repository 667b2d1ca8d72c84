// The subtitles list model: after any new list it holds exactly that list, and it touches only the
// rows that differ (rows that left the top are removed, not rewritten).
#include <gtest/gtest.h>

#include <vector>

#include "Subtitles/Windows/SubtitleRows.h"

namespace {

// Appending a list to a QList joins its elements, so the result is flat: "a" and "b" become two
// rows, each a plain string.
QVariantList RowsOf(const std::vector<const char*>& texts) {
  QVariantList rows;
  for (const char* text : texts) rows.append(QVariantList{QString::fromLatin1(text)});
  return rows;
}

// Reads the rows as a view does, through the row count and the data role, so a model whose count
// and data disagree is caught.
QVariantList Held(const SubtitleRows& model) {
  QVariantList rows;
  for (int row = 0; row < model.rowCount(); ++row) rows.append(model.data(model.index(row), Qt::UserRole + 1));
  return rows;
}

TEST(SubtitleRowsTest, HoldsTheNewListChangingOnlyWhatDiffers) {
  const struct {
    const char* name;
    std::vector<const char*> from;
    std::vector<const char*> to;
    // Removals at the top have to come before the rewriting for these numbers to hold: from a, b,
    // c, d to c, "d e" two rows leave first, and the old row 3 is then reported as row 1.
    std::vector<int> changed;  // rows rewritten in place, in the new list's numbering
    int removed;
    int inserted;
  } cases[] = {
      {"the live line grows", {"a", "b", "c"}, {"a", "b", "c d"}, {2}, 0, 0},
      {"a line is added", {"a", "b"}, {"a", "b", "c"}, {}, 0, 1},
      {"the first line leaves the top", {"a", "b", "c"}, {"b", "c", "d"}, {}, 1, 1},
      {"two lines leave and the last changes", {"a", "b", "c", "d"}, {"c", "d e"}, {1}, 2, 0},
      {"a withdrawn phrase is taken back", {"a", "b", "c"}, {"a", "b"}, {}, 1, 0},
      {"nothing is left", {"a", "b"}, {}, {}, 2, 0},
      {"nothing in common", {"a", "b"}, {"x", "y", "z"}, {0, 1}, 0, 1},
      {"the same list", {"a", "b"}, {"a", "b"}, {}, 0, 0},
  };
  for (const auto& c : cases) {
    SubtitleRows model;
    // The first list goes in before the signals are connected, so only the step from one list to
    // the next is counted.
    model.Show(RowsOf(c.from));
    std::vector<int> changed;
    int removed = 0;
    int inserted = 0;
    // The signal names a range with both ends included. Each row of it is noted, so a range drawn
    // too wide would show up as rows that did not differ.
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&changed](const QModelIndex& first, const QModelIndex& last) {
      for (int row = first.row(); row <= last.row(); ++row) changed.push_back(row);
    });
    // Counts rows, not signals: one signal for rows 0 to 1 adds 1 - 0 + 1 = 2, the same as two
    // signals for one row each.
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                     [&removed](const QModelIndex&, int first, int last) { removed += last - first + 1; });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [&inserted](const QModelIndex&, int first, int last) { inserted += last - first + 1; });

    model.Show(RowsOf(c.to));

    EXPECT_EQ(Held(model), RowsOf(c.to)) << c.name;
    // The model's own copy of the list must agree with what the data role gave above.
    EXPECT_EQ(model.Rows(), RowsOf(c.to)) << c.name;
    EXPECT_EQ(changed, c.changed) << c.name;
    EXPECT_EQ(removed, c.removed) << c.name;
    EXPECT_EQ(inserted, c.inserted) << c.name;
  }
}

}  // namespace
