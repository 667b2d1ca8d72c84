#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include "Demonstrations/DemoLessonKit.h"
#include "Demonstrations/DemoPasteLast.h"
#include "Demonstrations/IDemoLesson.h"

class QQuickWindow;

// The paste-last lesson. While its target field is shown it sits in the paste-last gate, so the
// shell's real paste-last action inserts into the field when the field had the focus last, and
// into the system's focused field otherwise.
class DemoPasteLastLesson : public QObject, public IDemoLesson {
  Q_OBJECT
 public:
  explicit DemoPasteLastLesson(DemoLessonKit& kit);
  ~DemoPasteLastLesson() override;

  QQuickItem* View() const override { return view_; }
  void Stop() override;
  const DemoPasteLastModel& Model() const { return model_; }
  bool TargetFocused() const { return targetFocused_; }

  bool Insert();
  void Reset();
  // Whether the paste-last action from that source belongs to the lesson now.
  bool IsTarget(DemoPasteLastSource source) const;

 private Q_SLOTS:
  void OnAction(const QString& name);
  void OnSourceEdited(const QString&) { Repaint(); }
  void OnTargetFocusChanged(bool focused);

 private:
  void Repaint();
  void Watch(QQuickWindow* window);
  void Unwatch();
  bool OtherOwnWindowActive() const;

  DemoLessonKit& kit_;
  DemoPasteLastModel model_;
  QQuickItem* view_ = nullptr;
  QQuickItem* source_ = nullptr;
  QQuickItem* target_ = nullptr;
  QPointer<QQuickWindow> window_;
  QMetaObject::Connection activation_;
  bool targetFocused_ = false;
  bool windowActive_ = false;
  DemoPasteLastGate::Action handler_;
};
