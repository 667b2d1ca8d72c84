#pragma once

#include <QtCore/QString>

#include <memory>
#include <mutex>

#include "Shell/ShellFeatures.h"
#include "Shell/Dictation/ShellHudChoices.h"

class DictationRestyle;
class DictationTranslation;
class LanguageModel;

// The program's local-model tasks: the dictation's own translation and restyle steps, the hover
// refinement and the meeting summary, all over the program's one local language model.
class ProgramModelTasks final : public ShellModelTasks {
 public:
  struct Wiring {
    // Required.
    std::shared_ptr<DictationTranslation> Translation;
    std::shared_ptr<DictationRestyle> Restyle;
    std::shared_ptr<LanguageModel> Model;
    ShellHudChoices Choices;
  };

  explicit ProgramModelTasks(Wiring wiring) : with_(std::move(wiring)) {}

  std::pair<QString, QString> TranslateChosen(const QString& text) override;
  void ForgetTranslationNotice() override;
  Refined Refine(const QString& source, const QString& translation,
                 const std::function<void(const QString&)>& note) override;
  void RememberStyle(const QString& style) override { with_.Choices.RememberStyle(style); }
  QString RestyleAs(const QString& text, const QString& style) override;
  QString StyleFailure() const override;
  std::pair<std::int32_t, double> LastCost() const override;
  QFuture<QString> SummarizeForTools(const QString& text, const QString& from, const QString& to) override;
  QString SummaryFacts() const override;
  QString SummaryFailure() const override;

 private:
  // What the last tool summary left, written by its pool task.
  struct Summary {
    std::mutex Lock;
    QString Facts;
    QString Failure;
  };

  Wiring with_;
  std::shared_ptr<Summary> summary_ = std::make_shared<Summary>();
};
