#pragma once

#include <QtCore/QObject>

#include "Demonstrations/DemoHudStage.h"
#include "Demonstrations/DemoLessonKit.h"
#include "Demonstrations/DemoTranslationModel.h"
#include "Demonstrations/IDemoLesson.h"

// The translated dictation lesson, played from fixed samples: nothing is downloaded, recorded or
// translated. The HUD stage takes clicks on its language chips and its stop button.
class DemoTranslationLesson : public QObject, public IDemoLesson {
  Q_OBJECT
 public:
  explicit DemoTranslationLesson(DemoLessonKit& kit);
  ~DemoTranslationLesson() override;

  QQuickItem* View() const override { return view_; }
  void Stop() override {}
  const DemoTranslationModel& Model() const { return model_; }
  DemoHudStage& Stage() { return stage_; }

 private Q_SLOTS:
  void OnAction(const QString& name);
  void OnChosen(const QString& what, const QString& value);
  void OnTargetChosen(const QString& code);
  void OnStopAsked();

 private:
  void Repaint();

  DemoLessonKit& kit_;
  DemoTranslationModel model_;
  DemoHudStage stage_;
  bool painting_ = false;
  QQuickItem* view_ = nullptr;
};
