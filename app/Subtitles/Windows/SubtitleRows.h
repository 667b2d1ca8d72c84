#pragma once

#include <QtCore/QAbstractListModel>
#include <QtCore/QVariantList>

// The rows a subtitles list view draws, each a list of pieces (role "pieces"). Showing a new list
// changes only what differs: rows that scrolled off the top go, changed rows are updated in place
// and new rows are appended, so a step costs the same however many rows are shown.
class SubtitleRows : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  void Show(const QVariantList& rows);
  const QVariantList& Rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  QVariantList rows_;
};
