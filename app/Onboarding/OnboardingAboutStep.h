#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <functional>
#include <utility>
#include <vector>

#include "Foundation/CoreBridge.h"
#include "Foundation/CoreBridge/Onboarding.h"
#include "Foundation/Strings.h"

class QQuickItem;

// The options chosen on the about page, question by question, in the order they were chosen.
class OnboardingAboutAnswers {
 public:
  explicit OnboardingAboutAnswers(std::vector<CoreBridge::OnboardingAboutQuestion> questions);

  // Checking an option of a single-choice question replaces what was chosen for it.
  void Toggle(const QString& key, const QString& option, bool checked);
  bool AnyChosen() const;
  QStringList ChosenFor(const QString& key) const;
  // A null text when nothing was chosen for the question.
  QString FirstChosenFor(const QString& key) const;
  const std::vector<CoreBridge::OnboardingAboutQuestion>& Questions() const { return questions_; }

 private:
  std::vector<CoreBridge::OnboardingAboutQuestion> questions_;
  QList<std::pair<QString, QStringList>> chosen_;
};

// The about page: the questions as toggles, skip, and done, which sends what was chosen once and
// then moves on whatever became of the sending.
class OnboardingAboutStep : public QObject {
  Q_OBJECT
 public:
  using Sender = std::function<QCoro::Task<void>(CoreBridge::Json answers)>;

  // `advance` moves the wizard on; the page owns this object.
  OnboardingAboutStep(const Strings& strings, Sender send, std::function<void()> advance);

  QQuickItem* Page() const { return page_; }
  const OnboardingAboutAnswers& Answers() const { return answers_; }

  // Sends the answers to the account service within 3 s; the outcome goes only to the log.
  static QCoro::Task<void> SendAboutAnswersAsync(CoreBridge::Json answers);

 private Q_SLOTS:
  void OptionClicked(const QString& key, const QString& option, bool checked);
  void Skip();
  void Done();

 private:
  QCoro::Task<void> AnswerAsync();
  void ShowChosen();

  OnboardingAboutAnswers answers_;
  Sender send_;
  std::function<void()> advance_;
  QQuickItem* page_ = nullptr;
  bool answering_ = false;
};
