#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

#include "Foundation/Strings.h"

class QQuickItem;
class QQuickWindow;
class QWindow;

// The alternatives of a word picked in the pinned translation, in a small window beside it.
// Closing it while its owner is shown only hides it; the owner closes it for real. UI thread only.
class PinnedWordPanel : public QObject {
  Q_OBJECT

 public:
  static constexpr int Width = 340;
  static constexpr int Height = 420;

  PinnedWordPanel(const Strings& strings, QWindow* owner, QObject* parent = nullptr);
  ~PinnedWordPanel() override;

  void SetText(const QString& text);
  QString Text() const;
  QQuickWindow& Window() { return *window_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWindow* owner_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* root_ = nullptr;
};
