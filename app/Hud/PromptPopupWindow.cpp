/*
 * Runs a small topmost window around a QML panel whose text box holds a prompt. Offer fills the
 * box, Typed reads it back, and the panel's three buttons lead to Paste, Cancel and Send. The box
 * is the only store of the text, so edits made in it are what Send reports.
 */
#include "Hud/PromptPopupWindow.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <cmath>

#include "Foundation/CoreBridge/Interface.h"
#include "Hud/HudQml.h"
#include "Windows/WindowsClipboard.h"

namespace {

using namespace Qt::StringLiterals;

}  // namespace

PromptPopupWindow::PromptPopupWindow(Strings strings, ClipboardText clipboardText, QObject* parent)
    : QObject(parent), strings_(std::move(strings)), clipboardText_(std::move(clipboardText)), window_(std::make_unique<QQuickWindow>()) {
  // The default reads the clipboard at each paste, not once at construction.
  if (!clipboardText_) clipboardText_ = [] { return WindowsClipboard().TryGetText(); };
  window_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  window_->setColor(Qt::transparent);
  panel_ = HudQml::Create(u"PromptPopupWindow"_s);
  // The object parent makes the window own the panel; the item parent makes it show there. Both
  // are needed.
  panel_->setParent(window_.get());
  panel_->setParentItem(window_->contentItem());
  window_->setWidth(480);
  // Rounded up so that a fractional height is not cut off: 211.2 becomes 212.
  const auto fitHeight = [this] { window_->setHeight(static_cast<int>(std::ceil(panel_->implicitHeight()))); };
  connect(panel_, &QQuickItem::implicitHeightChanged, this, fitHeight);
  fitHeight();

  Element(u"Headline"_s)->setProperty("text", strings_.get_Item(u"promptPopup.windowTitle"_s));
  const QString send = CoreBridge::ShortcutLabel({u"command"_s, u"enter"_s}, u"windows"_s);
  const QString cancel = CoreBridge::ShortcutLabel({u"escape"_s}, u"windows"_s);
  // Both labels go in with one call, so a place marker inside a label would not be replaced.
  Element(u"Hint"_s)->setProperty("text", strings_.get_Item(u"promptPopup.hint"_s).arg(send, cancel));
  Element(u"Paste"_s)->setProperty("text", strings_.get_Item(u"promptPopup.pasteFromClipboard"_s));
  Element(u"Cancel"_s)->setProperty("text", strings_.get_Item(u"promptPopup.cancel"_s));
  Element(u"Send"_s)->setProperty("text", strings_.get_Item(u"promptPopup.send"_s));
  // Connected by name, since the panel's signals are declared in QML and unknown to the C++
  // compiler.
  connect(panel_, SIGNAL(pasteClicked()), this, SLOT(Paste()));
  connect(panel_, SIGNAL(cancelClicked()), this, SLOT(Cancel()));
  connect(panel_, SIGNAL(sendClicked()), this, SLOT(Send()));
}

PromptPopupWindow::~PromptPopupWindow() = default;

QQuickItem* PromptPopupWindow::Element(const QString& name) const { return panel_->findChild<QQuickItem*>(name); }

void PromptPopupWindow::Offer(const QString& text) {
  QQuickItem* box = Element(u"Text"_s);
  box->setProperty("text", text);
  // Set after the text, because the end position exists only once the text is in the box.
  box->setProperty("cursorPosition", text.size());
  box->forceActiveFocus();
}

QString PromptPopupWindow::Typed() const { return Element(u"Text"_s)->property("text").toString(); }

void PromptPopupWindow::Send() {
  const QString prompt = Typed().trimmed();
  // A prompt of white space alone sends nothing and leaves the window open.
  if (prompt.isEmpty()) return;
  Q_EMIT Sent(prompt);
  window_->close();
}

void PromptPopupWindow::Cancel() {
  Q_EMIT Dropped();
  window_->close();
}

void PromptPopupWindow::Paste() {
  const std::optional<QString> pasted = clipboardText_();
  if (!pasted || pasted->isEmpty()) return;
  const QString typed = Typed();
  // Text already typed is kept, with a blank line before the pasted part: "a" and "b" give "a", an
  // empty line, "b".
  Offer(typed.isEmpty() ? *pasted : typed + u"\n\n"_s + *pasted);
}
