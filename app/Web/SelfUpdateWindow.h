#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPromise>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <memory>

#include "Foundation/Strings.h"
#include "Web/AppUpdater.h"

// The question whether to install an offered build now: true for "install", false for "later" or
// for closing the window. The answer is given once.
class SelfUpdateWindow : public QObject {
  Q_OBJECT
 public:
  SelfUpdateWindow(const Strings& strings, const UpdateOffer& offer);
  ~SelfUpdateWindow() override;

  // Shows the question so that it is seen and answers once the window has closed.
  static QCoro::Task<bool> Ask(Strings strings, UpdateOffer offer);

  QQuickWindow& Window() const { return *window_; }
  QQuickItem* Element(const QString& name) const;
  QCoro::Task<bool> AnswerAsync();

 public Q_SLOTS:
  void InstallClicked();
  void LaterClicked();
  void Closing();

 private:
  void Complete(bool install);

  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* surface_ = nullptr;
  QPromise<bool> answer_;
  QFuture<bool> future_;
  bool answered_ = false;
  bool open_ = true;
};
