/*
 * Turns two buttons and the closing of a window into one awaitable bool. All three ways end in
 * Complete, which keeps the first answer and finishes the promise behind AnswerAsync.
 */
#include "Look/YesNoQuestion.h"

#include <QCoro/QCoroFuture>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Look/QmlSurfaces.h"

YesNoQuestion::YesNoQuestion(const QString& title, QQuickItem* surface, int width, const char* yes, const char* no)
    : window_(std::make_unique<QQuickWindow>()), surface_(surface) {
  window_->setTitle(title);
  QmlSurfaces::HostFixed(*window_, *surface_, width);
  connect(surface_, yes, this, SLOT(Yes()));
  connect(surface_, no, this, SLOT(No()));
  connect(window_.get(), SIGNAL(closing(QQuickCloseEvent*)), this, SLOT(Closing()));
  answer_.start();
  future_ = answer_.future();
}

YesNoQuestion::~YesNoQuestion() = default;

QQuickItem* YesNoQuestion::Element(const QString& name) const { return surface_->findChild<QQuickItem*>(name); }

QCoro::Task<bool> YesNoQuestion::AnswerAsync() { co_return co_await future_; }

void YesNoQuestion::Complete(bool yes) {
  if (answered_) return;
  answered_ = true;
  answer_.addResult(yes);
  answer_.finish();
}

void YesNoQuestion::Yes() {
  Complete(true);
  // Shares the closing path; the false that follows is ignored because true is already recorded.
  No();
}

void YesNoQuestion::No() {
  if (open_) window_->close();
  // Called directly as well, so the answer does not depend on the close sending its signal; a
  // second run changes nothing.
  Closing();
}

void YesNoQuestion::Closing() {
  open_ = false;
  Complete(false);
}
