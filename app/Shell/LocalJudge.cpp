/*
 * Chooses between the main model and the judge's own, and prepares the latter when a recording
 * starts. PrewarmFor warms whichever model is available now, then PrepareJudge awaits the
 * installation in the background and warms the judge. The lock guards the judge pointer and the
 * disposed flag.
 */
#include "Shell/LocalJudge.h"

#include "Foundation/AppLog.h"
#include "Foundation/InterfaceLanguageRules.h"
#include "Translation/LanguageModel.h"
#include "Translation/TermJudgeModelInstaller.h"
#include "Foundation/Unawaited.h"

// Repairs and ActiveTerms keep their defaults, false and an empty array; until the caller fills
// them in, PrewarmFor does nothing.
LocalJudge::Wiring LocalJudge::Installed(std::shared_ptr<LanguageModel> main, std::function<QString()> interfaceLanguage) {
  TermJudgeModelInstaller& installer = TermJudgeModelInstaller::Shared();
  Wiring with;
  with.Main = std::move(main);
  with.Weights = [&installer] { return installer.WeightsPath(); };
  with.Adapter = installer.Adapter();
  with.Ensure = [&installer, language = std::move(interfaceLanguage)](bool repairs, bool terms) {
    // The language is asked for at each installation, so a change made since start-up counts.
    const bool legacy = InterfaceLanguageRules::UsesLegacyFirstRunDefaults(language());
    return installer.EnsureForDictationAsync(repairs, terms, CancellationToken(), legacy);
  };
  return with;
}

LocalJudge::LocalJudge(Wiring wiring) : with_(std::move(wiring)) {}

std::shared_ptr<LanguageModel> LocalJudge::JudgeModel() {
  const std::lock_guard guard(lock_);
  if (!judge_) {
    judge_ = std::make_shared<LanguageModel>(std::nullopt, with_.Weights,
                                             [adapter = with_.Adapter] { return std::optional(adapter); });
  }
  return judge_;
}

// The weights are checked on every call, so the judge takes over as soon as they are installed.
std::shared_ptr<LanguageModel> LocalJudge::Available() { return with_.Weights() ? JudgeModel() : with_.Main; }

bool LocalJudge::Wanted() const {
  if (!with_.Repairs()) return false;
  const CoreBridge::Json terms = with_.ActiveTerms();
  return terms.is_array() && !terms.empty();
}

void LocalJudge::PrewarmFor(DictationSession::State state) {
  if (state != DictationSession::State::Recording || !Wanted()) return;
  {
    // Released before Available, which may take the same non-recursive mutex in JudgeModel.
    const std::lock_guard guard(lock_);
    if (disposed_) return;
  }
  Available()->Prewarm();
  Unawaited::Run(PrepareJudge(weak_from_this(), true, true));
}

// Holds only a weak pointer while waiting, so a long installation does not keep the judge alive.
// The copied function stays in the coroutine for as long as its task runs.
QCoro::Task<> LocalJudge::PrepareJudge(std::weak_ptr<LocalJudge> weak, bool repairs, bool terms) {
  std::function<QCoro::Task<bool>(bool, bool)> ensure;
  if (const std::shared_ptr<LocalJudge> self = weak.lock()) ensure = self->with_.Ensure;
  if (!ensure) co_return;
  bool installed = false;
  try {
    installed = co_await ensure(repairs, terms);
  } catch (const std::exception& failure) {
    // The flag stays false after a failure, so the judge is not warmed here.
    AppLog::Note(QStringLiteral("модель судьи не установилась: ") + AppLog::Loggable(failure));
  }
  const std::shared_ptr<LocalJudge> self = weak.lock();
  if (!installed || !self) co_return;
  {
    // Checked again because Dispose may have run during the await.
    const std::lock_guard guard(self->lock_);
    if (self->disposed_) co_return;
  }
  self->JudgeModel()->Prewarm();
}

void LocalJudge::Dispose() {
  std::shared_ptr<LanguageModel> judge;
  {
    const std::lock_guard guard(lock_);
    disposed_ = true;
    judge = judge_;
  }
  // Released outside the lock, so other threads calling JudgeModel do not wait for it.
  if (judge) judge->Dispose();
  with_.Main->Dispose();
}
