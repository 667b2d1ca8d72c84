#pragma once

#include <QtCore/QObject>

#include <memory>

#include "Demonstrations/DemoKeyboardModel.h"
#include "Demonstrations/DemoLessonKit.h"
#include "Demonstrations/IDemoLesson.h"

// The smart keyboard lesson of seven pages: it builds the page, passes the user's actions to the
// practice model and paints the model's state.
class DemoKeyboardLesson : public QObject, public IDemoLesson {
  Q_OBJECT
 public:
  DemoKeyboardLesson(DemoLessonKit& kit, QString pageId);
  ~DemoKeyboardLesson() override;

  QQuickItem* View() const override { return view_; }
  void Stop() override {}
  void Reset();
  DemoKeyboardModel& Model() { return model_; }

 private Q_SLOTS:
  void OnEdited(const QString& text);
  void OnAction(const QString& name);
  void OnChosen(const QString& what, const QString& value);
  void OnToggled(const QString& what, bool on);
  void OnDraftEdited(const QString& draft, const QString& text);

 private:
  struct Drafts {
    QString Source = QStringLiteral("brb");
    QString Result = QStringLiteral("be right back");
    QString Abbreviation = QStringLiteral("ZZQ");
    QString Language = QStringLiteral("en");
    QString NeverWord = QStringLiteral("ghbdtn");
  };

  void Repaint();
  QVariantMap ViewState() const;

  DemoLessonKit& kit_;
  DemoKeyboardModel model_;
  Drafts drafts_;
  QString note_;
  bool painting_ = false;
  QQuickItem* view_ = nullptr;
  QQuickItem* field_ = nullptr;  // the practice field, in the view
};
