#pragma once

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPromise>
#include <QtCore/QVariantMap>
#include <QtQuick/QQuickWindow>

#include <optional>

// One open modal question over its owner window, drawn by "QuestionView": it settles its answer
// once, with the typed text on confirm and none on cancel, close, its owner's close or its own end.
class QuestionDialog : public QObject {
  Q_OBJECT

 public:
  QuestionDialog(QWindow* owner, const QVariantMap& properties);
  ~QuestionDialog() override;

  QFuture<std::optional<QString>> Answer() { return answer_.future(); }
  QQuickWindow& Window() { return window_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private Q_SLOTS:
  void OnConfirmed(const QString& text);
  void OnCancelled();

 private:
  void Settle(std::optional<QString> text);

  QQuickWindow window_;
  QPromise<std::optional<QString>> answer_;
  bool settled_ = false;
};
