#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "Dictation/DictationSession.h"
#include "Foundation/CoreBridge.h"

class LanguageModel;

// The term judge beside the main language model: a small model of its own that confirms doubtful
// terms and answers the smart keyboard's questions. It is made on first use and asked only once
// its weights are installed; until then the main model judges. A dictation that starts warms the
// judge up and makes sure its model is installed, without ever waiting for either.
class LocalJudge : public std::enable_shared_from_this<LocalJudge> {
 public:
  struct Wiring {
    // Required: the main language model.
    std::shared_ptr<LanguageModel> Main;
    // The judge model's weights once installed, and the prompt adapter that fits it.
    std::function<std::optional<QString>()> Weights = [] { return std::optional<QString>(); };
    QString Adapter = QStringLiteral("qwen");
    // Whether recognised terms are repaired, and the active terms (a JSON array).
    std::function<bool()> Repairs = [] { return false; };
    std::function<CoreBridge::Json()> ActiveTerms = [] { return CoreBridge::Json::array(); };
    // Installs the judge model for dictation when it is needed: (term repair on, terms present) →
    // whether the model is ready to open.
    std::function<QCoro::Task<bool>(bool, bool)> Ensure = [](bool, bool) -> QCoro::Task<bool> { co_return false; };
  };

  // The program's judge: the shared term-judge installer's weights, adapter and installation, with
  // downloads allowed as the first-run defaults of the interface language in use at the time say.
  static Wiring Installed(std::shared_ptr<LanguageModel> main, std::function<QString()> interfaceLanguage);

  explicit LocalJudge(Wiring wiring);

  const std::shared_ptr<LanguageModel>& Main() const { return with_.Main; }
  // The judge's own model, made on first use; it opens only the judge's weights.
  std::shared_ptr<LanguageModel> JudgeModel();
  // The judge when its model is installed, else the main model.
  std::shared_ptr<LanguageModel> Available();
  // The session's Changed handler: a recording with terms to repair warms the judge up and makes
  // sure its model is installed.
  void PrewarmFor(DictationSession::State state);
  // Releases the judge, then the main model; a later warm-up starts nothing.
  void Dispose();

 private:
  bool Wanted() const;
  static QCoro::Task<> PrepareJudge(std::weak_ptr<LocalJudge> weak, bool repairs, bool terms);

  Wiring with_;
  std::mutex lock_;
  std::shared_ptr<LanguageModel> judge_;
  bool disposed_ = false;
};
