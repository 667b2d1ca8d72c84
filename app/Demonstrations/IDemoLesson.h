#pragma once

class QQuickItem;

// A demonstration lesson: its view, which the window puts into the page, and Stop, which ends its
// timers and detaches what it attached. The view belongs to the lesson.
class IDemoLesson {
 public:
  virtual ~IDemoLesson() = default;
  virtual QQuickItem* View() const = 0;
  virtual void Stop() = 0;
};
