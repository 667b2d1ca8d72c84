/*
 * Carries audio from a capture thread to the sliding window through two queues that receive the
 * same chunks, one for level measurement and one for the window. Pump drains both on the worker
 * and returns as soon as the window reports a change, so it is meant to be called repeatedly;
 * DrainForStop closes the capture and empties what is left. Separate locks guard the capture, the
 * queues, the level meters and the kept recording. A capture can be swapped while the run goes on,
 * and each capture has its own failure record.
 */
#include "Speech/DictationRun.h"

#include <cmath>
#include <stdexcept>

#include "Foundation/CoreBridge/BugReportAndLog.h"
#include "Foundation/CoreBridge/DictationAudio.h"
#include "Foundation/CoreBridge/LiveDictationText.h"

namespace {

constexpr std::int32_t kRunSampleRate = 16000;
// A worker that fell behind feeds at most this much queued audio before it parses again.
constexpr std::int64_t kCatchUpSamples = 30 * kRunSampleRate;

}  // namespace

std::int64_t DictationRun::SessionAudioMaximum() {
  // Worked out once and then reused; a setting of 600 seconds, for example, would give 9,600,000
  // samples.
  static const std::int64_t maximum = [] {
    const QString entry = QStringLiteral("pelko_bug_report_constants");
    return static_cast<std::int64_t>(
        CoreBridge::Required<double>(CoreBridge::BugReportConstants(), "keepAudioSeconds", entry, {}) * kRunSampleRate);
  }();
  return maximum;
}

// options_ is declared before capture_ and so initialised first, which lets capture_ copy from it
// after the parameter has been moved from.
DictationRun::DictationRun(Options options)
    : options_(std::move(options)), monitor_(kRunSampleRate), tailFrames_(kRunSampleRate), capture_(options_.Capture) {
  if (!capture_) throw std::invalid_argument("capture");
  if (!options_.Parse) throw std::invalid_argument("parse");
  if (!options_.Substitute) throw std::invalid_argument("substitute");
  if (options_.StepSamples && *options_.StepSamples <= 0) throw std::out_of_range("stepSamples");
  SlidingWindow::Options window;
  window.SilenceWatcher = options_.SilenceWatcher;
  // This callback and the lag callback hold a pointer to the run, so the window must not outlive
  // it.
  window.SampleListener = [this](const float* samples, std::int32_t count, bool speaking) {
    monitor_.Feed(samples, count, speaking);
  };
  window.PauseWhenOvergrown = options_.PauseWhenOvergrown;
  window.DraftsWanted = options_.DraftsWanted;
  window.Tuning = options_.Tuning;
  window.StepOverride = options_.StepOverride;
  window.SecretaryWanted = options_.SecretaryWanted;
  window.WindowLimitSeconds = options_.WindowSeconds.value_or(4.0);
  window.StepSamples = options_.StepSamples.value_or(24000);
  // With 48000 samples received and 16000 pumped, the window is told it lags by 2 seconds.
  window.Lag = [this] { return static_cast<double>(received_.load() - pumped_.load()) / kRunSampleRate; };
  window.Mark = options_.Mark;
  window_ = std::make_unique<SlidingWindow>(options_.Parse, std::move(window));
}

// The capture is stopped before the queues and locks its callbacks use are destroyed.
DictationRun::~DictationRun() { CloseCapture(); }

void DictationRun::Start() {
  // Under the capture's lock, as a replacement or a close reads the same capture.
  const std::lock_guard capture(captureLock_);
  if (started_.exchange(1) == 1) return;
  // The failure callback keeps its own reference to the watch, so a late failure is still matched
  // to the capture it came from.
  std::shared_ptr<CaptureWatch> watch;
  {
    const std::lock_guard guard(queueLock_);
    watch = watch_;
  }
  capture_->Start([this](std::vector<float> chunk) { Receive(std::move(chunk)); },
                  [this, watch](std::exception_ptr failure) { ReceiveFailure(watch, std::move(failure)); });
}

void DictationRun::Receive(std::vector<float> chunk) {
  received_ += static_cast<std::int64_t>(chunk.size());
  if (options_.SamplesCaptured) options_.SamplesCaptured(chunk);
  const std::lock_guard guard(queueLock_);
  // The level queue gets a copy, so levels can be drained through PollLevels or TailSpeaking
  // without taking audio from the window.
  levelsQueue_.push_back(chunk);
  windowQueue_.push_back(std::move(chunk));
}

void DictationRun::ReceiveFailure(const std::shared_ptr<CaptureWatch>& watch, std::exception_ptr failure) {
  {
    const std::lock_guard guard(queueLock_);
    // Only the first failure of a capture counts.
    if (watch->Failure) return;
    watch->Failure = failure;
    // A capture replaced by now delivers to the run no more anyway; one still being put in place
    // is told once it is (ReplaceCapture).
    if (watch != watch_) return;
  }
  // Called after queueLock_ is released, so the callback may itself call CaptureGone or Queued
  // without deadlock.
  if (options_.CaptureFailed) options_.CaptureFailed(std::move(failure));
}

bool DictationRun::CaptureGone() {
  const std::lock_guard guard(queueLock_);
  return watch_->Failure != nullptr;
}

void DictationRun::DrainLevels() {
  // Held from the swap to the end of the measuring, so two callers cannot measure chunks out of
  // order. The order is levelsLock_, then queueLock_; the swap keeps the latter brief, so the
  // capture thread hardly waits.
  const std::lock_guard levels(levelsLock_);
  std::deque<std::vector<float>> chunks;
  {
    const std::lock_guard guard(queueLock_);
    chunks.swap(levelsQueue_);
  }
  for (const auto& chunk : chunks) {
    tailFrames_.Feed(chunk.data(), static_cast<std::int64_t>(chunk.size()));
    monitor_.ObserveSound(chunk.data(), static_cast<std::int32_t>(chunk.size()));
    double sum = 0;
    for (const float sample : chunk) sum += static_cast<double>(sample) * sample;
    // Each chunk overwrites the value, so the last one drained decides it. Samples 0.6 and 0.8
    // give sqrt(1.0 / 2), about 0.71; an empty chunk gives 0.
    rms_ = std::sqrt(sum / static_cast<double>(std::max<std::size_t>(chunk.size(), 1)));
  }
}

void DictationRun::PollLevels() { DrainLevels(); }

std::size_t DictationRun::Queued() {
  const std::lock_guard guard(queueLock_);
  return windowQueue_.size();
}

bool DictationRun::TailSpeaking() {
  // Must come before the lock below: DrainLevels takes the same mutex, which is not recursive.
  DrainLevels();
  const std::lock_guard levels(levelsLock_);
  return CoreBridge::CaptureTailIsSpeaking(tailFrames_.FrameDecibels());
}

std::optional<std::vector<float>> DictationRun::TakeWindowChunk(bool& moreWaiting) {
  const std::lock_guard guard(queueLock_);
  if (windowQueue_.empty()) return std::nullopt;
  std::vector<float> chunk = std::move(windowQueue_.front());
  windowQueue_.pop_front();
  moreWaiting = !windowQueue_.empty();
  return chunk;
}

void DictationRun::KeepSessionAudio(const std::vector<float>& chunk) {
  // Without a callback the audio is kept.
  if (options_.KeepSessionAudio && !options_.KeepSessionAudio()) return;
  const std::lock_guard guard(sessionAudioLock_);
  if (sessionAudioOverflowed_) return;
  // A recording that would pass the maximum is dropped whole, not cut. The flag then stays set, so
  // later chunks cannot build up a recording that lacks its beginning.
  if (static_cast<std::int64_t>(sessionAudio_.size() + chunk.size()) > SessionAudioMaximum()) {
    sessionAudio_.clear();
    sessionAudio_.shrink_to_fit();
    sessionAudioOverflowed_ = true;
    return;
  }
  sessionAudio_.insert(sessionAudio_.end(), chunk.begin(), chunk.end());
}

bool DictationRun::Pump() {
  DrainLevels();
  std::int64_t fed = 0;
  bool moreWaiting = false;
  while (auto chunk = TakeWindowChunk(moreWaiting)) {
    if (options_.SamplesFed) options_.SamplesFed(*chunk);
    KeepSessionAudio(*chunk);
    pumped_ += static_cast<std::int64_t>(chunk->size());
    // Of three short queued chunks the first two are fed without parsing and only the last is
    // parsed. The count is not reset within a call, so once the catch-up allowance is used up,
    // each further chunk is parsed.
    if (moreWaiting && fed < kCatchUpSamples) {
      window_->AcceptWithoutParsing(*chunk);
      fed += static_cast<std::int64_t>(chunk->size());
      continue;
    }
    if (fed >= window_->CurrentStepSamples()) {
      window_->MarkTimeline(QStringLiteral("догнал очередь"),
                            QString::number(static_cast<double>(fed) / kRunSampleRate, 'f', 1) +
                                QStringLiteral(" с звука скормлено окну без промежуточных разборов"));
    }
    // Returning at the first change leaves the remaining chunks queued for the next call.
    if (window_->Accept(chunk->data(), static_cast<std::int32_t>(chunk->size()))) return true;
  }
  return false;
}

void DictationRun::DrainForStop() {
  // Closing comes first, so that the queue is not refilled while it is being emptied.
  CloseCapture();
  DrainLevels();
  bool moreWaiting = false;
  while (auto chunk = TakeWindowChunk(moreWaiting)) {
    if (options_.SamplesFed) options_.SamplesFed(*chunk);
    KeepSessionAudio(*chunk);
    window_->AcceptWithoutParsing(*chunk);
  }
}

void DictationRun::CloseCapture() {
  const std::lock_guard guard(captureLock_);
  // The exchange lets Stop run once per start, and not at all for a capture that was never
  // started.
  if (started_.exchange(0) == 1) capture_->Stop();
}

bool DictationRun::ReplaceCapture(std::shared_ptr<SampleCapture> capture) {
  const std::lock_guard guard(captureLock_);
  if (started_.load() != 1) return false;
  // The new capture's chunks are dropped until the old one can deliver no more.
  auto open = std::make_shared<std::atomic<bool>>(false);
  auto watch = std::make_shared<CaptureWatch>();
  // The new capture starts before the old one is stopped: if this throws, the run still has its
  // old capture, running as before.
  capture->Start(
      [this, open](std::vector<float> chunk) {
        if (open->load()) Receive(std::move(chunk));
      },
      [this, watch](std::exception_ptr failure) { ReceiveFailure(watch, std::move(failure)); });
  capture_->Stop();
  const std::shared_ptr<SampleCapture> old = std::exchange(capture_, std::move(capture));
  // From here the run's capture is the new one: the old one's failure, told or still to come, is
  // no longer the run's, and audio comes again.
  std::exception_ptr failedAlready;
  {
    const std::lock_guard guard(queueLock_);
    // Setting the watch and reading its failure under one lock means a failure is told once:
    // either it was recorded earlier and is told below, or ReceiveFailure finds the watch current
    // and tells it.
    watch_ = watch;
    failedAlready = watch->Failure;
  }
  open->store(true);
  if (failedAlready && options_.CaptureFailed) options_.CaptureFailed(failedAlready);
  return true;
}

QString DictationRun::Polish(const QString& text) const {
  if (text.isEmpty()) return QStringLiteral("");
  return CoreBridge::WithoutForeignSignatures(options_.Substitute(text));
}

std::pair<std::vector<float>, bool> DictationRun::TakeSessionAudio() {
  const std::lock_guard guard(sessionAudioLock_);
  // Returns a copy and leaves the recording in place. After an overflow the samples are empty and
  // the flag is true.
  return {sessionAudio_, sessionAudioOverflowed_};
}

QString DictationRun::Live() const {
  // The draft and the text come from one view; the draft wins when there is one.
  const SlidingWindow::View view = window_->Published();
  return view.LatestDraft ? view.LatestDraft->Text() : view.Text();
}
