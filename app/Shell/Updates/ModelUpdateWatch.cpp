/*
 * Runs the model update check: a single-shot timer starts it, the installer refreshes its offer,
 * the user is asked, and a yes leads to the installation. `Over` ties these steps to the
 * installer, while `running_`, `offered_` and `disposed_` decide whether a check may go on. The
 * watch must be owned by a `shared_ptr`, because its coroutines hold themselves alive through
 * `shared_from_this`.
 */
#include "Shell/Updates/ModelUpdateWatch.h"

#include "Foundation/AppLog.h"
#include "Speech/ParakeetRegistry.h"
#include "Speech/RecognitionModelInstaller.h"
#include "Speech/RecognitionPreparationWindow.h"
#include "Foundation/Unawaited.h"

namespace {

const QString Tuned = QStringLiteral("tuned");

}  // namespace

// The callbacks hold the installer by reference, so it must outlive the wiring. `Busy`,
// `ForgetRecognizer`, `Redraw` and `Delay` keep their defaults here.
ModelUpdateWatch::Wiring ModelUpdateWatch::Over(RecognitionModelInstaller& installer, SharedStrings strings) {
  installer.WantedTier = [&installer] { return std::optional(installer.InstalledTierName().value_or(Tuned)); };
  installer.MayUseRegistry = [&installer] { return installer.WantedTier() == Tuned; };
  Wiring with;
  with.RefreshOffer = [&installer] { return installer.RefreshOfferAsync(); };
  with.Decision = [&installer] { return installer.UpdateDecision(); };
  with.Installing = [&installer] { return installer.IsRunning(); };
  with.Known = [&installer]() -> std::optional<Offer> {
    const std::shared_ptr<ParakeetRegistry>& registry = installer.Registry();
    if (!registry) return std::nullopt;
    const std::optional<PinnedModelManifest> known = registry->Known();
    if (!known) return std::nullopt;
    return Offer{known->Revision, known->TotalBytes()};
  };
  with.Answer = [&installer](const QString& revision, bool update) { installer.AnswerUpdate(revision, update); };
  with.Update = [&installer](QString revision) { return installer.UpdateAsync(std::move(revision)); };
  with.Ask = [strings = std::move(strings)](std::int64_t bytes) { return ModelUpdateWindow::Ask(strings.Current(), bytes); };
  return with;
}

void ModelUpdateWatch::Start() {
  afterStart_.setSingleShot(true);
  // Capturing `this` is enough: the timer is a member and its connection ends with it.
  QObject::connect(&afterStart_, &QTimer::timeout, &afterStart_, [this] {
    if (!disposed_) Unawaited::Run(CheckModelUpdate());
  });
  afterStart_.start(with_.Delay);
}

void ModelUpdateWatch::Dispose() {
  disposed_ = true;
  afterStart_.stop();
}

QCoro::Task<> ModelUpdateWatch::CheckModelUpdate() {
  if (running_ || disposed_) co_return;
  running_ = true;
  // Keeps the watch alive, and the check marked as running, until the check has ended.
  struct Running {
    std::shared_ptr<ModelUpdateWatch> self;
    ~Running() { self->running_ = false; }
  } running{shared_from_this()};
  try {
    co_await with_.RefreshOffer();
    with_.Redraw();
    // Tested after the refresh, since a dictation or an installation may have begun during that
    // wait.
    if (offered_ || with_.Busy() || with_.Installing() || !with_.Decision().Ask) co_return;
    const std::optional<Offer> known = with_.Known();
    if (!known) co_return;
    // Set before the question, so a refusal or a failed question is not followed by another one in
    // this run.
    offered_ = true;
    const bool update = co_await with_.Ask(known->Bytes);
    with_.Answer(known->Revision, update);
    // Awaited inside the check, so `running_` turns further checks away until the installation
    // ends.
    if (update) co_await InstallModelUpdate(known->Revision);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("обновление модели: ") + AppLog::Loggable(failure));
  }
}

QCoro::Task<> ModelUpdateWatch::InstallModelUpdate(QString revision) {
  const std::shared_ptr<ModelUpdateWatch> keep = shared_from_this();
  try {
    // The recogniser is dropped only after an update that reports success; the redraw follows
    // either result, but not an exception.
    if (co_await with_.Update(std::move(revision))) with_.ForgetRecognizer();
    with_.Redraw();
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("установка модели: ") + AppLog::Loggable(failure));
  }
}
