#pragma once

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThreadPool>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "Foundation/Stores/FileStamp.h"
#include "Foundation/Stores/LocalModelKeepStore.h"
#include "Translation/IntelligenceModelStore.h"
#include "Translation/LlamaGenerator.h"

class NativeModule;
class ServiceHealth;

// What a test replaces in `LanguageModel`: the clock, the keep-time file, the health record and
// the bridge.
struct LanguageModelSeams {
  std::function<std::chrono::steady_clock::time_point()> Now = [] { return std::chrono::steady_clock::now(); };
  LocalModelKeepStore Keep;
  ServiceHealth* Health = nullptr;
  NativeModule* Library = nullptr;
};

// The program's one service over a local language model. It picks the installed model, opens it
// on first use and keeps it open, serialises every request with one lock, and closes the model
// once it has been idle for the user's keep time. What it works out from the models folder (the
// choice, the manifest's prompt adapter) is kept until a file it was read from changes. A refused
// request gives none and leaves a Russian text in `Refusal`; it never throws to the caller.
class LanguageModel {
 public:
  using Clock = std::chrono::steady_clock;
  using PathOverride = std::function<std::optional<QString>()>;
  using Seams = LanguageModelSeams;

  static constexpr std::int32_t DefaultContext = 4096;
  static constexpr std::chrono::seconds IdleCheckEvery{30};

  // Without a store, the data folder's language models. `weights`, when given, names both the
  // model and its weights file; `adapter` replaces the prompt adapter of the model's manifest.
  explicit LanguageModel(std::optional<IntelligenceModelStore> store = std::nullopt, PathOverride weights = {},
                         PathOverride adapter = {}, Seams seams = {});
  LanguageModel(const LanguageModel&) = delete;
  LanguageModel& operator=(const LanguageModel&) = delete;
  ~LanguageModel();

  std::optional<QString> Chosen() const;
  // A model id that overrides the stored choice for a run; empty clears it.
  void SetRunModel(const QString& id);
  // Requests that belong together, such as the passes of one summary: once a failure of its own
  // has paused the service, that pause no longer holds back its later requests.
  struct Series {
    bool PausedItself = false;
  };

  // `contextSize` 0 or below means the default; `answerKind` and `attempt` choose the sampling.
  std::optional<QString> Answer(const QString& system, const QString& user, std::int32_t maxTokens,
                                std::int32_t contextSize, const QString& answerKind, const QString& attempt,
                                Series* series = nullptr);
  std::optional<QList<double>> ScoreWords(const QString& left, const QStringList& candidates);
  bool IsWarm();
  // Opens the chosen model with the default context on a pool thread.
  QFuture<void> Prewarm();
  // The tokens and seconds of the open model's last generation; zeros when none is open.
  std::pair<std::int32_t, double> LastCost();
  QString Refusal();
  ServiceHealth& Health() const { return health_; }
  // One check of the idle timer: closes the model when it has been idle for the keep time. Never
  // waits for a request in progress.
  void IdleTick();
  void Dispose();

 private:
  // The chosen model, or none with the refusal that says so.
  std::optional<QString> ChosenOrRefused();
  bool EnsureOpen(const QString& model, std::int32_t contextSize);
  // The core's sampling for the attempt and answer kind, asked once per pair: it depends on
  // nothing else. A refusal is a `CoreRefusedException`.
  CoreBridge::SamplingSettings Sampling(const QString& attempt, const QString& answerKind);
  // The store's choice, as of the store's current contents.
  std::optional<QString> StoreChoice() const;
  // The model's manifest adapter; called after `Chosen` for the same request.
  std::optional<QString> ManifestAdapter(const QString& model) const;
  // What the store gave while its watched paths had the stamps seen; adapters are filled in as
  // they are asked for. A view seen while a file had just changed is not kept.
  struct StoreView {
    std::vector<std::pair<QString, std::optional<FileStamp>>> Seen;
    bool Trusted = true;  // every stamp had settled and the watched paths stayed the same
    std::optional<QString> Chosen;
    QHash<QString, std::optional<QString>> Adapters;
    bool Holds() const;
  };
  // The view for the store's current contents, worked out again when they changed; under `viewLock_`.
  StoreView& CurrentView() const;
  void Stamp() { lastUse_ = seams_.Now(); }
  void StopIdleTimer();

  IntelligenceModelStore store_;
  mutable std::mutex viewLock_;
  mutable std::optional<StoreView> view_;
  PathOverride weights_;
  PathOverride adapter_;
  Seams seams_;
  ServiceHealth& health_;
  std::mutex lock_;
  std::unique_ptr<LlamaGenerator> generator_;
  QHash<std::pair<QString, QString>, CoreBridge::SamplingSettings> samplings_;
  QString loadedId_;
  std::int32_t loadedContext_ = 0;
  Clock::time_point lastUse_{};
  QString refusal_;
  QString runModel_;
  bool disposed_ = false;
  QThreadPool prewarm_;
  std::mutex timerLock_;
  std::condition_variable timerWake_;
  bool timerStopping_ = false;
  std::thread idleTimer_;
};
