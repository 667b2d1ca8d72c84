#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPromise>
#include <QtQuick/QQuickWindow>

#include <memory>

class QQuickItem;

// A question window of two buttons: yes answers true, no or closing the window false; the first
// answer stays. The window closes with the answer.
class YesNoQuestion : public QObject {
  Q_OBJECT
 public:
  ~YesNoQuestion() override;

  QQuickWindow& Window() const { return *window_; }
  QQuickItem* Element(const QString& name) const;
  QCoro::Task<bool> AnswerAsync();
  bool IsOpen() const { return open_; }

 public Q_SLOTS:
  void Yes();
  void No();
  void Closing();

 protected:
  // The window shows `surface`, fixed at `width`; its signals `yes` and `no` (given with SIGNAL())
  // answer.
  YesNoQuestion(const QString& title, QQuickItem* surface, int width, const char* yes, const char* no);

 private:
  void Complete(bool yes);

  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* surface_ = nullptr;
  QPromise<bool> answer_;
  QFuture<bool> future_;
  bool answered_ = false;
  bool open_ = true;
};
