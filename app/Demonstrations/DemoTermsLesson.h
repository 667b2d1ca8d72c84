#pragma once

#include <QtCore/QObject>

#include <optional>

#include "Demonstrations/DemoLessonKit.h"
#include "Demonstrations/DemoTermsModel.h"
#include "Demonstrations/IDemoLesson.h"

// The terms lesson: presets picked, made, renamed and edited in the practice model's private
// folder, and applied to a sample phrase. Stop throws the private folder away.
class DemoTermsLesson : public QObject, public IDemoLesson {
  Q_OBJECT
 public:
  // `builtInFolder`: the built-in presets; none for the program's own.
  DemoTermsLesson(DemoLessonKit& kit, const std::optional<QString>& builtInFolder,
                  const std::optional<QString>& temporaryFolder = std::nullopt);
  ~DemoTermsLesson() override;

  QQuickItem* View() const override { return view_; }
  void Stop() override { model_.Dispose(); }
  DemoTermsModel& Model() { return model_; }

 private Q_SLOTS:
  void OnAction(const QString& name);
  void OnChosen(const QString& what, const QString& value);
  void OnToggled(bool on);

 private:
  void Saved(bool saved);
  void Repaint();

  DemoLessonKit& kit_;
  DemoTermsModel model_;
  QString error_;
  QString result_;
  bool painting_ = false;
  QQuickItem* view_ = nullptr;
  QQuickItem* phrase_ = nullptr;
};
