#pragma once

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include "Demonstrations/DemoDictationModel.h"
#include "Demonstrations/DemoHudStage.h"
#include "Demonstrations/DemoLessonKit.h"
#include "Demonstrations/IDemoLesson.h"

// The hold and secretary lessons: a sample text plays the speech, its words appear one by one in
// a real HUD capsule, and the text that would be inserted shows in a result field. Nothing is
// recorded, recognised or inserted anywhere else.
class DemoDictationLesson : public QObject, public IDemoLesson {
  Q_OBJECT
 public:
  DemoDictationLesson(DemoLessonKit& kit, bool secretary);
  ~DemoDictationLesson() override;

  QQuickItem* View() const override { return view_; }
  // Ends the word timer; the simulated recording keeps its state.
  void Stop() override { wordTimer_.stop(); }
  const DemoDictationModel& Model() const { return model_; }
  bool TimerRunning() const { return wordTimer_.isActive(); }
  DemoHudStage& Stage() { return stage_; }

  void Start();
  void Tick();
  void Finish();
  void Reset();

 private Q_SLOTS:
  void OnPressed();
  void OnReleased();
  void OnClicked();
  void OnAction(const QString& name);

 private:
  void Paint();

  DemoLessonKit& kit_;
  bool secretary_;
  DemoDictationModel model_;
  DemoHudStage stage_;
  QTimer wordTimer_;
  bool pressed_ = false;
  QQuickItem* view_ = nullptr;
  QQuickItem* source_ = nullptr;
};
