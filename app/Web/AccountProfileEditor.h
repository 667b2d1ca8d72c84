#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <functional>
#include <memory>

#include "Foundation/Cancellation.h"
#include "Foundation/Strings.h"

// Changing the account's name (mode "name") or its password (any other mode). The editor talks
// to no network: its owner's `SaveChanges` does, and answers an error word, empty when saved.
// Closing the window, however it happens, cancels a running save and empties the password boxes.
class AccountProfileEditor : public QObject {
  Q_OBJECT
 public:
  struct Input {
    QString Name;
    QString Current;
    QString Password;
    QString Confirmation;
    bool operator==(const Input&) const = default;
  };

  AccountProfileEditor(const Strings& strings, const QString& mode, const QString& currentName);
  ~AccountProfileEditor() override;

  QQuickWindow& Window() const { return *window_; }
  QQuickItem* Element(const QString& name) const;
  Input Typed() const;
  bool Closed() const { return closed_; }

  std::function<QCoro::Task<QString>(Input, CancellationToken)> SaveChanges;

  QCoro::Task<void> SaveAsync();

 public Q_SLOTS:
  void Save();
  void Close();
  void Forgot();
  void Closing();

 Q_SIGNALS:
  void Saved();
  void SitePageAsked(const QString& page);

 private:
  void ShowFailure(const QString& error);

  Strings strings_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* surface_ = nullptr;
  CancellationSource closing_;
  bool saving_ = false;
  bool closed_ = false;
};
