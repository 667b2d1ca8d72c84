/*
 * Shows a settable text in a fixed-size tool window tied to an owner window, and turns the user's
 * close into a hide while that owner is visible.
 */
#include "Translation/Windows/PinnedWordPanel.h"

#include <QtCore/QEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Translation/Windows/TranslationWindowsQml.h"

PinnedWordPanel::PinnedWordPanel(const Strings& strings, QWindow* owner, QObject* parent)
    : QObject(parent), owner_(owner), window_(std::make_unique<QQuickWindow>()) {
  window_->setFlags(Qt::Tool);
  window_->setTitle(strings.get_Item(QStringLiteral("hover.pinned.wordPanelTitle")));
  window_->setTransientParent(owner);
  const QSize size(Width, Height);
  // Equal minimum and maximum sizes keep the user from resizing it.
  window_->setMinimumSize(size);
  window_->setMaximumSize(size);
  window_->resize(size);
  root_ = TranslationWindowsQml::Create(QStringLiteral("PinnedWordPanelView"));
  root_->setParent(window_.get());
  root_->setParentItem(window_->contentItem());
  root_->setSize(size);
  window_->installEventFilter(this);
}

// The window is destroyed after this body, so the filter is removed first and no late event
// reaches a half-destroyed panel.
PinnedWordPanel::~PinnedWordPanel() { window_->removeEventFilter(this); }

void PinnedWordPanel::SetText(const QString& text) { root_->setProperty("text", text); }

QString PinnedWordPanel::Text() const { return root_->property("text").toString(); }

bool PinnedWordPanel::eventFilter(QObject* watched, QEvent* event) {
  // With the owner hidden or absent the close goes through normally.
  if (watched == window_.get() && event->type() == QEvent::Close && owner_ != nullptr && owner_->isVisible()) {
    event->ignore();
    window_->hide();
    return true;
  }
  return QObject::eventFilter(watched, event);
}
