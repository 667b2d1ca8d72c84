#pragma once

#include <QtCore/QObject>

#include "Demonstrations/DemoFeedbackModel.h"
#include "Demonstrations/DemoLessonKit.h"
#include "Demonstrations/IDemoLesson.h"

// The feedback lessons: a practice form checked by the core's report rules and shown as the
// report would be sent, without sending anything.
class DemoFeedbackLesson : public QObject, public IDemoLesson {
  Q_OBJECT
 public:
  DemoFeedbackLesson(DemoLessonKit& kit, QString visual);
  ~DemoFeedbackLesson() override;

  QQuickItem* View() const override { return view_; }
  void Stop() override {}
  const DemoFeedbackModel& Model() const { return model_; }
  void Reset();

 private Q_SLOTS:
  void OnAction(const QString& name);
  void OnConsentToggled(bool on);
  void OnFieldsEdited(const QString& description, const QString& expected, const QString& email);

 private:
  void Paint();
  void PaintReview();
  QVariantMap ViewState() const;

  DemoLessonKit& kit_;
  DemoFeedbackModel model_;
  bool painting_ = false;
  QQuickItem* view_ = nullptr;
};
