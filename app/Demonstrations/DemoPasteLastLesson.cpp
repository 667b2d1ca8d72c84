/*
 * Builds the lesson's view, lets a source text be remembered and inserts it at the target field's
 * selection, either from the view's own paste action or through the process-wide gate. The gate is
 * held only while the target field sits in a window: each window change detaches, then attaches
 * again with a predicate bound to this lesson. Two flags, for the field's focus and the window's
 * activity, can outlast a switch away from the window, and the predicate weighs them against the
 * live foreground window.
 */
#include "Demonstrations/DemoPasteLastLesson.h"

#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Look/QmlSurfaces.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

using namespace Qt::StringLiterals;

// The tray's menu is a window of the program too, but choosing from it does not move the lesson
// out of the way.
bool IsTrayMenu(const QWindow* window) { return window != nullptr && window->objectName() == u"TrayMenu"_s; }

// Runs the test on the interface thread, waiting for it when asked from another thread.
bool OnUi(const std::function<bool()>& test) {
  QCoreApplication* application = QCoreApplication::instance();
  // The same-thread test is needed because a blocking queued call to the calling thread itself
  // would deadlock.
  if (application == nullptr || QThread::currentThread() == application->thread()) return test();
  bool answer = false;
  // Capturing by reference holds because the call does not return until the lambda has run.
  QMetaObject::invokeMethod(application, [&answer, &test] { answer = test(); }, Qt::BlockingQueuedConnection);
  return answer;
}

}  // namespace

DemoPasteLastLesson::DemoPasteLastLesson(DemoLessonKit& kit)
    : kit_(kit), handler_(std::make_shared<std::function<bool()>>([this] { return Insert(); })) {
  QVariantMap properties = kit_.ViewProperties();
  properties[u"view"_s] = QVariantMap{};
  view_ = QmlSurfaces::Create(u"Demonstrations"_s, u"PasteLastLesson"_s, properties);
  source_ = view_->findChild<QQuickItem*>(u"SourceField"_s);
  target_ = view_->findChild<QQuickItem*>(u"TargetField"_s);
  source_->setProperty("text", kit_.Text(u"demo.example.source"_s));
  kit_.ShortcutRow(view_->findChild<QQuickItem*>(u"ShortcutRow"_s), u"menu.pasteLast"_s, u"copyLastDictation"_s);
  connect(view_, SIGNAL(action(QString)), this, SLOT(OnAction(QString)));
  connect(view_, SIGNAL(sourceEdited(QString)), this, SLOT(OnSourceEdited(QString)));
  connect(view_, SIGNAL(targetFocusChanged(bool)), this, SLOT(OnTargetFocusChanged(bool)));
  connect(target_, &QQuickItem::windowChanged, this, &DemoPasteLastLesson::Watch);
  // The signal reports only later changes, so a window the field already has is picked up here by
  // hand.
  Watch(target_->window());
  Repaint();
}

DemoPasteLastLesson::~DemoPasteLastLesson() {
  // Stopping comes before the delete because it still disconnects from the target field, which
  // goes with the view.
  Stop();
  delete view_;
}

void DemoPasteLastLesson::Stop() {
  Unwatch();
  disconnect(target_, &QQuickItem::windowChanged, this, &DemoPasteLastLesson::Watch);
}

void DemoPasteLastLesson::Unwatch() {
  DemoPasteLastGate::Detach(handler_);
  disconnect(activation_);
  window_ = nullptr;
}

void DemoPasteLastLesson::Watch(QQuickWindow* window) {
  // Dropping the old window first means at most one window is followed, and a null window leaves
  // the lesson out of the gate.
  Unwatch();
  if (window == nullptr) return;
  window_ = window;
  windowActive_ = window->isActive();
  activation_ = connect(window, &QWindow::activeChanged, this, [this] {
    if (!window_) return;
    if (window_->isActive()) {
      windowActive_ = true;
      return;
    }
    // Seen once the switch is complete: only another window of the program takes the flag.
    QMetaObject::invokeMethod(this, [this] {
      if (window_ && !window_->isActive() && OtherOwnWindowActive()) windowActive_ = false;
    }, Qt::QueuedConnection);
  });
  // The gate can be asked at any time, so its predicate carries a weak pointer and answers false
  // once the lesson is gone. The pointer is tested inside OnUi, on the interface thread, where the
  // lesson is also used.
  QPointer<DemoPasteLastLesson> self(this);
  DemoPasteLastGate::Attach([self](DemoPasteLastSource source) { return OnUi([self, source] { return self && self->IsTarget(source); }); },
                            handler_);
}

bool DemoPasteLastLesson::OtherOwnWindowActive() const {
  const QWindow* focus = QGuiApplication::focusWindow();
  return focus != nullptr && focus != window_ && !IsTrayMenu(focus);
}

void DemoPasteLastLesson::OnTargetFocusChanged(bool focused) {
  if (focused) {
    targetFocused_ = true;
    return;
  }
  // The focus moved inside the program's own window: the field no longer counts as focused.
  QMetaObject::invokeMethod(this, [this] {
    // Checked in a later turn of the event loop. If the whole window lost its activity, the flag
    // survives, so a paste chosen from the tray menu can still find the field.
    if (!target_->hasActiveFocus() && window_ && window_->isActive()) targetFocused_ = false;
  }, Qt::QueuedConnection);
}

bool DemoPasteLastLesson::IsTarget(DemoPasteLastSource source) const {
  if (!window_) return false;
  const HWND own = NativeMethods::WindowHandleOf(*window_);
  const HWND foreground = NativeMethods::GetForegroundWindow();
  DWORD process = 0;
  if (foreground != nullptr) NativeMethods::GetWindowThreadProcessId(foreground, &process);
  // Having no foreground window at all counts as the program's own. That last value matters only
  // for a menu request, when the lesson's window is not itself in front.
  const DemoPasteLastScene scene{
      targetFocused_,
      window_->isActive() || (own != nullptr && own == foreground),
      windowActive_ && !OtherOwnWindowActive(),
      foreground == nullptr || process == NativeMethods::GetCurrentProcessId(),
  };
  return DemoPasteLastGate::IsTarget(source, scene);
}

bool DemoPasteLastLesson::Insert() {
  const QString text = target_->property("text").toString();
  const int start = target_->property("selectionStart").toInt();
  const int end = target_->property("selectionEnd").toInt();
  const auto insertion = model_.Insert(text, start, end);
  if (!insertion.Inserted) return false;
  // The text goes in first: the caret is counted in the new text and may lie past the end of the
  // old one.
  target_->setProperty("text", insertion.Text);
  target_->setProperty("cursorPosition", insertion.Caret);
  Repaint();
  return true;
}

void DemoPasteLastLesson::Reset() {
  model_.Reset();
  source_->setProperty("text", kit_.Text(u"demo.example.source"_s));
  target_->setProperty("text", QString());
  Repaint();
}

void DemoPasteLastLesson::OnAction(const QString& name) {
  if (name == u"remember"_s) {
    if (!model_.Remember(source_->property("text").toString())) return;
    Repaint();
    target_->forceActiveFocus();
  } else if (name == u"paste"_s) {
    Insert();
  } else if (name == u"reset"_s) {
    Reset();
  }
}

void DemoPasteLastLesson::Repaint() {
  view_->setProperty("view", QVariantMap{{u"canRemember"_s, !source_->property("text").toString().trimmed().isEmpty()},
                                         {u"remembered"_s, model_.Last().value_or(QString())},
                                         {u"insertions"_s, model_.Insertions()}});
}
