/*
 * Brings a list model to a new list of rows in steps that keep each surviving row's delegate: drop
 * from the top, trim the end, update in place, append. Every change to the stored rows sits
 * between its begin and end call or is followed by dataChanged, which an attached view relies on.
 */
#include "Subtitles/Windows/SubtitleRows.h"

namespace {

constexpr int kPiecesRole = Qt::UserRole + 1;

// How many rows left the top: the first old row the new list starts with, none when it starts with
// no old row.
qsizetype Scrolled(const QVariantList& old, const QVariantList& rows) {
  if (rows.isEmpty()) return 0;
  for (qsizetype at = 0; at < old.size(); ++at) {
    if (old[at] == rows.front()) return at;
  }
  return 0;
}

}  // namespace

// With old rows A, B, C and new rows B, X, D, A is removed first, which lines B and C up with B
// and X; then C becomes X and D is inserted at 2.
void SubtitleRows::Show(const QVariantList& rows) {
  const qsizetype scrolled = Scrolled(rows_, rows);
  if (scrolled > 0) {
    beginRemoveRows(QModelIndex(), 0, static_cast<int>(scrolled - 1));
    rows_.remove(0, scrolled);
    endRemoveRows();
  }
  if (rows_.size() > rows.size()) {
    beginRemoveRows(QModelIndex(), static_cast<int>(rows.size()), static_cast<int>(rows_.size() - 1));
    rows_.resize(rows.size());
    endRemoveRows();
  }
  for (qsizetype at = 0; at < rows_.size(); ++at) {
    if (rows_[at] == rows[at]) continue;
    rows_[at] = rows[at];
    const QModelIndex changed = index(static_cast<int>(at));
    Q_EMIT dataChanged(changed, changed, {kPiecesRole});
  }
  if (rows_.size() < rows.size()) {
    beginInsertRows(QModelIndex(), static_cast<int>(rows_.size()), static_cast<int>(rows.size() - 1));
    rows_.append(rows.mid(rows_.size()));
    endInsertRows();
  }
}

int SubtitleRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant SubtitleRows::data(const QModelIndex& index, int role) const {
  if (role != kPiecesRole || !index.isValid() || index.row() >= rows_.size()) return QVariant();
  return rows_[index.row()];
}

QHash<int, QByteArray> SubtitleRows::roleNames() const { return {{kPiecesRole, "pieces"}}; }
