#include "Onboarding/OnboardingAboutStep.h"

#include <QtQuick/QQuickItem>

#include <algorithm>

#include "Foundation/AppLog.h"
#include "Foundation/Cancellation.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/SystemFailureException.h"
#include "Look/QmlSurfaces.h"
#include "Web/AccountClient.h"
#include "Foundation/Unawaited.h"

namespace {

using namespace Qt::StringLiterals;

QVariantList AboutQuestionBlocks(const Strings& strings, const std::vector<CoreBridge::OnboardingAboutQuestion>& questions) {
  QVariantList blocks;
  for (const CoreBridge::OnboardingAboutQuestion& question : questions) {
    const QString stem = u"onboarding.about."_s + question.Key;
    QVariantList options;
    for (const QString& option : question.Options) {
      options.append(QVariantMap{{u"value"_s, option}, {u"text"_s, strings.get_Item(stem + u"."_s + option)}});
    }
    blocks.append(QVariantMap{{u"key"_s, question.Key},
                              {u"title"_s, strings.get_Item(stem + u".title"_s)},
                              {u"hint"_s, question.Multiple ? strings.get_Item(stem + u".hint"_s) : QString()},
                              {u"options"_s, options}});
  }
  return blocks;
}

}  // namespace

OnboardingAboutAnswers::OnboardingAboutAnswers(std::vector<CoreBridge::OnboardingAboutQuestion> questions)
    : questions_(std::move(questions)) {
  for (const CoreBridge::OnboardingAboutQuestion& question : questions_) chosen_.append({question.Key, {}});
}

void OnboardingAboutAnswers::Toggle(const QString& key, const QString& option, bool checked) {
  const auto question = std::find_if(questions_.begin(), questions_.end(), [&](const auto& q) { return q.Key == key; });
  const auto set = std::find_if(chosen_.begin(), chosen_.end(), [&](const auto& entry) { return entry.first == key; });
  if (question == questions_.end() || set == chosen_.end()) return;
  if (!checked) {
    set->second.removeAll(option);
    return;
  }
  if (!question->Multiple) set->second.clear();
  if (!set->second.contains(option)) set->second.append(option);
}

bool OnboardingAboutAnswers::AnyChosen() const {
  return std::any_of(chosen_.begin(), chosen_.end(), [](const auto& entry) { return !entry.second.isEmpty(); });
}

QStringList OnboardingAboutAnswers::ChosenFor(const QString& key) const {
  for (const auto& [question, options] : chosen_) {
    if (question == key) return options;
  }
  return {};
}

QString OnboardingAboutAnswers::FirstChosenFor(const QString& key) const {
  const QStringList options = ChosenFor(key);
  return options.isEmpty() ? QString() : options.first();
}

OnboardingAboutStep::OnboardingAboutStep(const Strings& strings, Sender send, std::function<void()> advance)
    : answers_(CoreBridge::OnboardingAboutQuestions()), send_(std::move(send)), advance_(std::move(advance)) {
  page_ = QmlSurfaces::Create(u"Onboarding"_s, u"AboutPage"_s,
                              {{u"objectName"_s, u"About"_s},
                               {u"title"_s, strings.get_Item(u"onboarding.about.title"_s)},
                               {u"caption"_s, strings.get_Item(u"onboarding.about.caption"_s)},
                               {u"questions"_s, AboutQuestionBlocks(strings, answers_.Questions())},
                               {u"skipText"_s, strings.get_Item(u"onboarding.skip"_s)},
                               {u"doneText"_s, strings.get_Item(u"onboarding.about.done"_s)}});
  setParent(page_);
  ShowChosen();
  connect(page_, SIGNAL(optionClicked(QString, QString, bool)), this, SLOT(OptionClicked(QString, QString, bool)));
  connect(page_, SIGNAL(skipClicked()), this, SLOT(Skip()));
  connect(page_, SIGNAL(doneClicked()), this, SLOT(Done()));
}

void OnboardingAboutStep::ShowChosen() {
  QVariantMap chosen;
  for (const CoreBridge::OnboardingAboutQuestion& question : answers_.Questions()) {
    chosen.insert(question.Key, answers_.ChosenFor(question.Key));
  }
  page_->setProperty("chosen", chosen);
  page_->setProperty("doneEnabled", answers_.AnyChosen());
}

void OnboardingAboutStep::OptionClicked(const QString& key, const QString& option, bool checked) {
  if (answering_) return;
  answers_.Toggle(key, option, checked);
  ShowChosen();
}

void OnboardingAboutStep::Skip() {
  if (answering_) return;
  advance_();
}

void OnboardingAboutStep::Done() {
  if (answering_ || !answers_.AnyChosen()) return;
  answering_ = true;
  page_->setProperty("answering", true);
  Unawaited::Run(AnswerAsync());
}

QCoro::Task<void> OnboardingAboutStep::AnswerAsync() {
  // Moving on replaces the page and this object with it: what runs after that is held here.
  const std::function<void()> advance = advance_;
  std::optional<CoreBridge::Json> answers;
  try {
    answers = CoreBridge::OnboardingAboutAnswers(answers_.ChosenFor(u"purposes"_s), answers_.FirstChosenFor(u"occupation"_s),
                                                 answers_.FirstChosenFor(u"source"_s));
  } catch (const CoreRefusedException& refusal) {
    AppLog::Note(u"about: "_s + refusal.LogMessage());
  }
  if (answers) {
    const Sender send = send_;
    // Whatever became of the sending, the wizard goes on rather than keep both buttons off.
    try {
      co_await send(std::move(*answers));
    } catch (const std::exception& failure) {
      AppLog::Note(u"about: failed, "_s + QString::fromUtf8(failure.what()));
    }
  }
  advance();
}

QCoro::Task<void> OnboardingAboutStep::SendAboutAnswersAsync(CoreBridge::Json answers) {
  CancellationSource limit;
  limit.CancelAfter(3000);
  const auto http = std::make_shared<PelkoHttp>();
  AccountClient client(http, std::make_shared<AccountClient::DefaultEndpoints>());
  bool sent = false;
  try {
    sent = co_await client.SendProfileSurveyAsync(std::move(answers), limit.Token());
  } catch (const OperationCanceledException&) {
  } catch (const SystemFailureException&) {
  }
  AppLog::Note(sent ? u"about: sent"_s : u"about: failed"_s);
  http->Dispose();
}
