#pragma once

#include <QtCore/QAbstractListModel>
#include <QtCore/QVariantList>

// The rows of the history's line list (role "line"): a new list replaces them all, and a long
// meeting's lines are appended a part at a time, so that only the new rows are made.
class HistoryLineRows : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  void Show(const QVariantList& rows);
  void Append(const QVariantList& rows);
  const QVariantList& Rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  QVariantList rows_;
};
