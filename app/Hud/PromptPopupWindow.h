#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

#include "Foundation/Strings.h"

class QQuickItem;
class QQuickWindow;

// The small topmost window in which the user reviews a voice prompt, edits it or adds the
// clipboard's text, and sends or drops it. UI thread only.
class PromptPopupWindow : public QObject {
  Q_OBJECT

 public:
  using ClipboardText = std::function<std::optional<QString>()>;

  // Without a clipboard reader, the system clipboard's text.
  explicit PromptPopupWindow(Strings strings, ClipboardText clipboardText = nullptr, QObject* parent = nullptr);
  ~PromptPopupWindow() override;

  QQuickWindow& Window() const { return *window_; }
  QQuickItem* Element(const QString& name) const;

  // Puts the text in the box with the caret at its end and the focus in the box.
  void Offer(const QString& text);
  QString Typed() const;

 Q_SIGNALS:
  void Sent(const QString& prompt);
  void Dropped();

 public Q_SLOTS:
  void Send();
  void Cancel();
  void Paste();

 private:
  Strings strings_;
  ClipboardText clipboardText_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* panel_ = nullptr;
};
