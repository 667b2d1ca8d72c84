#pragma once

#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Foundation/NativeModule.h"
#include "Translation/IntelligenceModelStore.h"
#include "Translation/LanguageModel.h"
#include "Translation/ServiceHealth.h"
#include "scripted_llama/scripted_llama.h"

// The program's local language model service over the scripted bridge: the service chooses, opens
// and asks the model as it always does, and each answer is what the test's script gives the
// prompt. One at a time: the bridge holds one script for the whole process.
class ScriptedModel {
 public:
  // The answer to one prompt, the whole text the model reads (its chat template around the
  // instructions and the user message); none: the generation fails.
  using Script = std::function<std::optional<QString>(const QString& prompt, std::int32_t maxTokens)>;

  // A service over the models folder `models`.
  ScriptedModel(const QString& models, Script script) : script_(std::move(script)) {
    LanguageModel::Seams seams;
    seams.Keep = LocalModelKeepStore(keep_.filePath(QStringLiteral("local-model-keep.json")));
    seams.Health = &health_;
    seams.Library = &Bridge();
    model_ = std::make_shared<LanguageModel>(IntelligenceModelStore(models), LanguageModel::PathOverride(),
                                             LanguageModel::PathOverride(), seams);
    Set()(&ScriptedModel::Answer, this);
  }
  ScriptedModel(const ScriptedModel&) = delete;
  ScriptedModel& operator=(const ScriptedModel&) = delete;
  ~ScriptedModel() {
    Set()(nullptr, nullptr);
    model_->Dispose();
  }

  const std::shared_ptr<LanguageModel>& Model() const { return model_; }
  // Every prompt the model was asked, in order.
  QStringList Asked() const {
    const std::lock_guard guard(lock_);
    return asked_;
  }

 private:
  static NativeModule& Bridge() {
    static NativeModule bridge(QStringLiteral("pelko_llama"), QStringLiteral(PELKO_SCRIPTED_LLAMA_FOLDER));
    return bridge;
  }
  static decltype(&pelko_scripted_llama_set) Set() {
    return reinterpret_cast<decltype(&pelko_scripted_llama_set)>(Bridge().Entry("pelko_scripted_llama_set"));
  }
  static const char* Answer(void* context, const char* prompt, std::int32_t maxTokens) {
    auto* self = static_cast<ScriptedModel*>(context);
    const QString asked = QString::fromUtf8(prompt);
    {
      const std::lock_guard guard(self->lock_);
      self->asked_.append(asked);
    }
    const std::optional<QString> answer = self->script_(asked, maxTokens);
    if (!answer) return nullptr;
    self->answer_ = answer->toStdString();
    return self->answer_.c_str();
  }

  Script script_;
  QTemporaryDir keep_;
  ServiceHealth health_{[] { return 1.0e9; }};
  std::shared_ptr<LanguageModel> model_;
  mutable std::mutex lock_;
  QStringList asked_;
  std::string answer_;
};
