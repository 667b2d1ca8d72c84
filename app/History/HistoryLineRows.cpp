/*
 * Serves a flat list of variant rows to a view under a single role. Show resets the whole model,
 * while Append announces only the added range, so existing rows keep their place.
 */
#include "History/HistoryLineRows.h"

namespace {

constexpr int HistoryLineRole = Qt::UserRole + 1;

}  // namespace

void HistoryLineRows::Show(const QVariantList& rows) {
  beginResetModel();
  rows_ = rows;
  endResetModel();
}

void HistoryLineRows::Append(const QVariantList& rows) {
  // An empty insert would announce a last row before the first.
  if (rows.isEmpty()) return;
  // The last index is inclusive: 10 rows added to 40 are announced as 40 to 49.
  beginInsertRows(QModelIndex(), static_cast<int>(rows_.size()), static_cast<int>(rows_.size() + rows.size() - 1));
  rows_.append(rows);
  endInsertRows();
}

int HistoryLineRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant HistoryLineRows::data(const QModelIndex& index, int role) const {
  if (role != HistoryLineRole || !index.isValid() || index.row() >= rows_.size()) return QVariant();
  return rows_[index.row()];
}

QHash<int, QByteArray> HistoryLineRows::roleNames() const { return {{HistoryLineRole, "line"}}; }
