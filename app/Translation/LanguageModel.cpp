/*
 * Answers prompts and scores words with a local model held open between requests. A request takes
 * `lock_`, works out which model is wanted, has `EnsureOpen` load it if another model or context
 * is open, runs the generator and stamps the time of use. A timer thread compares that stamp with
 * the keep time and closes an idle model, while a one-thread pool opens a model ahead of need.
 * What the models folder says is kept in `view_` under its own `viewLock_`, taken after `lock_`
 * where both are held. Failures caught on the way become the text in `refusal_`.
 */
#include "Translation/LanguageModel.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/Stores/StoreFile.h"
#include "Translation/ServiceHealth.h"
#include "Foundation/SystemFailureException.h"

namespace {

const QString kLanguageModelService = QStringLiteral("localLanguageModel");

}  // namespace

// `health_` is bound from `seams_`, so `seams_` must stay declared before it in the class.
LanguageModel::LanguageModel(std::optional<IntelligenceModelStore> store, PathOverride weights, PathOverride adapter,
                             Seams seams)
    : store_(store.value_or(IntelligenceModelStore(AppFolders::get_IntelligenceModels()))),
      weights_(std::move(weights)),
      adapter_(std::move(adapter)),
      seams_(std::move(seams)),
      health_(seams_.Health != nullptr ? *seams_.Health : ServiceHealth::Instance()) {
  prewarm_.setMaxThreadCount(1);
  idleTimer_ = std::thread([this] {
    std::unique_lock guard(timerLock_);
    // The wait gives false when the interval passes and true once stopping is asked for, which
    // ends the loop. `timerLock_` is released around the tick so that `StopIdleTimer` can raise
    // its flag meanwhile.
    while (!timerWake_.wait_for(guard, IdleCheckEvery, [this] { return timerStopping_; })) {
      guard.unlock();
      IdleTick();
      guard.lock();
    }
  });
}

LanguageModel::~LanguageModel() { Dispose(); }

// The weights override comes first, even when it gives none, then the run's model, then the
// store's choice.
std::optional<QString> LanguageModel::Chosen() const {
  if (weights_) return weights_();
  if (!runModel_.isEmpty()) return runModel_;
  return StoreChoice();
}

// A path that was missing is held with no stamp, so a file that appears later breaks the view just
// as a changed or deleted one does.
bool LanguageModel::StoreView::Holds() const {
  return Trusted && std::all_of(Seen.begin(), Seen.end(), [](const auto& seen) { return StampAt(seen.first) == seen.second; });
}

// An untrusted view still serves the present call, but `Holds` refuses it at the next one, which
// reads the store again. The reference is good only while `viewLock_` is held, since a rebuild
// replaces the view.
LanguageModel::StoreView& LanguageModel::CurrentView() const {
  if (view_ && view_->Holds()) return *view_;
  view_ = StoreView{};
  // Stamped before the store is read, so that a change while it is read shows the next time.
  const QStringList watched = store_.WatchedPaths();
  for (const QString& path : watched) {
    const auto stamp = StampAt(path);
    view_->Trusted = view_->Trusted && (!stamp || Settled(*stamp));
    view_->Seen.emplace_back(path, stamp);
  }
  const QStringList installed = store_.Installed();
  // A manifest rewritten meanwhile may name other files than those stamped.
  view_->Trusted = view_->Trusted && store_.WatchedPaths() == watched;
  // With nothing installed the view is kept without a choice, and the core is not asked.
  if (installed.isEmpty()) return *view_;
  try {
    // The core weighs the stored choice against the installed ids. Its active model wins, then the
    // one it assigned itself; a refusal leaves no choice.
    const auto selection = CoreBridge::IntelligenceModelSelection(store_.Chosen().value_or(QString()), installed, installed);
    if (!selection.Active.isNull()) view_->Chosen = selection.Active;
    else if (!selection.AutoAssigned.isNull()) view_->Chosen = selection.AutoAssigned;
  } catch (const CoreRefusedException&) {
  }
  return *view_;
}

std::optional<QString> LanguageModel::StoreChoice() const {
  // A lock apart from `lock_`, which is held for the whole length of a generation.
  const std::lock_guard guard(viewLock_);
  return CurrentView().Chosen;
}

std::optional<QString> LanguageModel::ManifestAdapter(const QString& model) const {
  const std::lock_guard guard(viewLock_);
  // A model the store chose was chosen from a view looked at moments ago, for this same request.
  const bool justLooked = view_ && !weights_ && runModel_.isEmpty();
  // Reusing the view spares a second round of stamping every watched path. With a weights override
  // or a run model `Chosen` did not consult the store, so the view has to be checked here.
  StoreView& view = justLooked ? *view_ : CurrentView();
  auto known = view.Adapters.find(model);
  if (known == view.Adapters.end()) {
    std::optional<QString> adapter;
    const auto manifest = store_.RawManifest(model);
    if (manifest && manifest->contains("adapter") && (*manifest)["adapter"].is_string()) {
      adapter = QString::fromStdString((*manifest)["adapter"].get<std::string>());
    }
    // None is remembered too, so a manifest without an adapter is not read again for each request.
    known = view.Adapters.insert(model, adapter);
  }
  return *known;
}

std::optional<QString> LanguageModel::ChosenOrRefused() {
  const auto model = Chosen();
  if (!model) refusal_ = QStringLiteral("локальная модель не выбрана");
  return model;
}

void LanguageModel::SetRunModel(const QString& id) {
  const std::lock_guard guard(lock_);
  runModel_ = id;
}

CoreBridge::SamplingSettings LanguageModel::Sampling(const QString& attempt, const QString& answerKind) {
  const auto known = samplings_.constFind({attempt, answerKind});
  if (known != samplings_.constEnd()) return *known;
  // A refusal throws before the insert, so a refused pair is asked again next time.
  return *samplings_.insert({attempt, answerKind}, CoreBridge::LlmSampling(attempt, answerKind));
}

bool LanguageModel::EnsureOpen(const QString& model, std::int32_t contextSize) {
  if (generator_ && loadedId_ == model && loadedContext_ == contextSize) return true;
  // The old model is closed before the new one opens, so two are not held in memory at once. The
  // context counts as well: a model open with 4096 is reopened for a request of 8192. If opening
  // then fails, no model is left open.
  generator_.reset();
  const auto path = weights_ ? weights_() : store_.WeightsPath(model);
  if (!path) {
    refusal_ = QStringLiteral("у модели ") + model + QStringLiteral(" нет весов на диске");
    health_.Record(kLanguageModelService, QStringLiteral("missing"), model);
    return false;
  }
  try {
    generator_ = std::make_unique<LlamaGenerator>(*path, contextSize, seams_.Library);
  } catch (const SystemFailureException& failure) {
    refusal_ = failure.Reason();
    return false;
  }
  loadedId_ = model;
  loadedContext_ = contextSize;
  Stamp();
  return true;
}

std::optional<QString> LanguageModel::Answer(const QString& system, const QString& user, std::int32_t maxTokens,
                                             std::int32_t contextSize, const QString& answerKind,
                                             const QString& attempt, Series* series) {
  const std::lock_guard guard(lock_);
  if (disposed_) return std::nullopt;
  const auto model = ChosenOrRefused();
  if (!model) return std::nullopt;
  const auto permission = health_.Begin(kLanguageModelService);
  // A pause turns the request away unless this series brought the pause on itself.
  if (permission.IsPaused() && !(series && series->PausedItself)) {
    refusal_ = QStringLiteral("локальная модель приостановлена до ") + ServiceHealth::UntilText(permission);
    return std::nullopt;
  }
  if (!EnsureOpen(*model, contextSize > 0 ? contextSize : DefaultContext)) return std::nullopt;
  CoreBridge::SamplingSettings sampling;
  try {
    sampling = Sampling(attempt, answerKind);
  } catch (const CoreRefusedException& refusal) {
    refusal_ = AppLog::Loggable(refusal);
    return std::nullopt;
  }
  // Cleared only here, so that a refusal from the steps above stays readable.
  refusal_.clear();
  // Stamps on success and failure alike, so idle time counts from the end of a generation, however
  // long it ran. It is destroyed before `guard`, so the stamp is written under the lock.
  const struct StampOnLeave {
    LanguageModel& model;
    ~StampOnLeave() { model.Stamp(); }
  } stamp{*this};
  // The override comes first, then the manifest's adapter, then "qwen".
  std::optional<QString> adapter = adapter_ ? adapter_() : std::nullopt;
  if (!adapter) adapter = ManifestAdapter(*model);
  try {
    const QString text = generator_->Answer(system, user, sampling, maxTokens, true,
                                            adapter.value_or(QStringLiteral("qwen")));
    health_.Record(kLanguageModelService, QStringLiteral("ok"), *model);
    return text;
  } catch (const SystemFailureException& failure) {
    refusal_ = AppLog::Loggable(failure);
  } catch (const CoreRefusedException& refusal) {
    refusal_ = AppLog::Loggable(refusal);
  } catch (const std::logic_error& failure) {
    refusal_ = AppLog::Loggable(failure);
  }
  const auto after = health_.Record(kLanguageModelService, QStringLiteral("refused"), *model);
  // If the first of three passes fails and pauses the service, the other two still run, while
  // requests outside the series are held back.
  if (series && after.IsPaused()) series->PausedItself = true;
  return std::nullopt;
}

// Scoring neither asks for the health record's permission nor records its own outcome there.
std::optional<QList<double>> LanguageModel::ScoreWords(const QString& left, const QStringList& candidates) {
  const std::lock_guard guard(lock_);
  if (disposed_) return std::nullopt;
  const auto model = ChosenOrRefused();
  if (!model) return std::nullopt;
  if (!EnsureOpen(*model, DefaultContext)) return std::nullopt;
  refusal_.clear();
  try {
    auto scores = generator_->ScoreWords(left, candidates);
    Stamp();
    return scores;
  } catch (const SystemFailureException& failure) {
    refusal_ = AppLog::Loggable(failure);
  } catch (const CoreRefusedException& refusal) {
    refusal_ = AppLog::Loggable(refusal);
  }
  Stamp();
  return std::nullopt;
}

bool LanguageModel::IsWarm() {
  const std::lock_guard guard(lock_);
  // A model open with another context is not warm, because a request with the default one would
  // have to reopen it. No choice compares unequal to any id.
  return generator_ && loadedContext_ == DefaultContext && Chosen() == loadedId_;
}

QFuture<void> LanguageModel::Prewarm() {
  // The task uses `this`, which is why `Dispose` waits for the pool. A failure to open is left in
  // `refusal_`.
  return QtConcurrent::run(&prewarm_, [this] {
    const std::lock_guard guard(lock_);
    if (disposed_) return;
    if (const auto model = Chosen()) EnsureOpen(*model, DefaultContext);
  });
}

std::pair<std::int32_t, double> LanguageModel::LastCost() {
  const std::lock_guard guard(lock_);
  if (!generator_) return {0, 0.0};
  return {generator_->LastTokens(), generator_->LastSeconds()};
}

QString LanguageModel::Refusal() {
  const std::lock_guard guard(lock_);
  return refusal_;
}

void LanguageModel::IdleTick() {
  // A held lock means the model is in use, so the check is skipped until the next tick.
  const std::unique_lock guard(lock_, std::try_to_lock);
  if (!guard.owns_lock() || disposed_ || !generator_) return;
  std::int32_t minutes = 0;
  try {
    minutes = seams_.Keep.Load();
  } catch (const CoreRefusedException& failure) {
    AppLog::Note(QStringLiteral("локальная модель: срок удержания не прочитан — ") + QString::fromUtf8(failure.what()));
    // When the keep time cannot be read, the model stays open.
    return;
  } catch (const StoreException& failure) {
    AppLog::Note(QStringLiteral("локальная модель: срок удержания не прочитан — ") + QString::fromUtf8(failure.what()));
    return;
  }
  // With a keep time of 5 minutes and a last use at 10:00:00, the first check from 10:05:00 on
  // closes the model, so it may stay open up to about 30 seconds longer.
  if (seams_.Now() - lastUse_ >= std::chrono::minutes(minutes)) generator_.reset();
}

void LanguageModel::StopIdleTimer() {
  {
    const std::lock_guard guard(timerLock_);
    timerStopping_ = true;
  }
  timerWake_.notify_all();
  if (idleTimer_.joinable()) idleTimer_.join();
}

// The timer and the pool are waited for before `lock_` is taken: a prewarm task needs that lock,
// and waiting for it while holding the lock would never end. A second call finds nothing left to
// stop.
void LanguageModel::Dispose() {
  StopIdleTimer();
  prewarm_.waitForDone();
  const std::lock_guard guard(lock_);
  disposed_ = true;
  generator_.reset();
}
