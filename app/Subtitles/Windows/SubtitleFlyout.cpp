/*
 * Opens a frameless window around the given surface, just under the anchor, and hides it when it
 * loses the activation or Close is called.
 */
#include "Subtitles/Windows/SubtitleFlyout.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtWidgets/QApplication>

#include "Look/QmlSurfaces.h"

SubtitleFlyout::SubtitleFlyout(QQuickItem& content, QQuickItem* anchor, QObject* parent)
    : QObject(parent), window_(std::make_unique<QQuickWindow>()) {
  window_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  window_->setColor(Qt::transparent);
  QmlSurfaces::HostFitted(*window_, content);
  if (anchor != nullptr) window_->setPosition(anchor->mapToGlobal(QPointF(0, anchor->height())).toPoint());
  // A click elsewhere takes the activation away: the flyout is dismissed, unless a list it
  // opened took it.
  connect(window_.get(), &QWindow::activeChanged, this, [this] {
    // An inactive report before the first activation does not count, or the panel could close
    // while still opening.
    if (window_->isActive()) {
      wasActive_ = true;
    } else if (wasActive_ && QApplication::activePopupWidget() == nullptr) {
      Close();
    }
  });
  window_->show();
  window_->requestActivate();
}

SubtitleFlyout::~SubtitleFlyout() = default;

void SubtitleFlyout::Close() {
  if (closed_) return;
  // Set before hiding, because hiding can change the activation and call Close again.
  closed_ = true;
  window_->hide();
}
