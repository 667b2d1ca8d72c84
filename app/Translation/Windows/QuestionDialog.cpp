/*
 * Shows a modal question and turns each way it can end into a single result on a future. Buttons,
 * closing, the owner's disappearance and destruction lead to Settle, where the first one wins.
 */
#include "Translation/Windows/QuestionDialog.h"

#include <QtCore/QEvent>
#include <QtQuick/QQuickItem>

#include <cmath>

#include "Look/QmlSurfaces.h"
#include "Translation/Windows/TranslationWindowsQml.h"

QuestionDialog::QuestionDialog(QWindow* owner, const QVariantMap& properties) {
  window_.setFlags(Qt::Dialog);
  window_.setModality(Qt::WindowModal);
  window_.setTransientParent(owner);
  window_.setTitle(properties.value(QStringLiteral("title")).toString());
  QQuickItem* root = TranslationWindowsQml::Create(QStringLiteral("QuestionView"), properties);
  QmlSurfaces::HostFixed(window_, *root, static_cast<int>(std::ceil(root->implicitWidth())));
  connect(root, SIGNAL(confirmed(QString)), this, SLOT(OnConfirmed(QString)));
  connect(root, SIGNAL(cancelled()), this, SLOT(OnCancelled()));
  // A promise must be started before it can carry a result to its future.
  answer_.start();
  window_.installEventFilter(this);
  // A question belongs to its owner: it goes, unanswered, when the owner closes or goes.
  if (owner != nullptr) {
    connect(owner, &QWindow::visibleChanged, this, [this](bool visible) {
      if (!visible) Settle(std::nullopt);
    });
    connect(owner, &QObject::destroyed, this, [this] { Settle(std::nullopt); });
  }
  window_.show();
}

// A dialog destroyed early still gives its waiter an empty answer instead of a cancelled future.
QuestionDialog::~QuestionDialog() { Settle(std::nullopt); }

bool QuestionDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && event->type() == QEvent::Close) Settle(std::nullopt);
  return QObject::eventFilter(watched, event);
}

void QuestionDialog::OnConfirmed(const QString& text) { Settle(text); }

void QuestionDialog::OnCancelled() { Settle(std::nullopt); }

void QuestionDialog::Settle(std::optional<QString> text) {
  if (settled_) return;
  // Set before hiding, so anything the hide sets off finds the question already settled.
  settled_ = true;
  window_.hide();
  answer_.addResult(std::move(text));
  answer_.finish();
}
