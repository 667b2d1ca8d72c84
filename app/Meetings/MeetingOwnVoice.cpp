/*
 * Records the owner's microphone during a meeting, cuts the sound at pauses and turns each piece
 * into a phrase with meeting times. The capture thread queues buffers and wakes a worker, which
 * feeds the cutter, recognises the waiting segments and puts phrases where TakeReady collects
 * them. SwitchTo prepares a new microphone on a pool thread and hands the exchange to the worker
 * as an action. gate_ guards the capture and the start, switch and end transitions; lock_ guards
 * the queues, the tap and the microphone id. Where both are needed, gate_ is taken first.
 */
#include "Meetings/MeetingOwnVoice.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <stdexcept>

#include "Speech/DisposedError.h"
#include "Speech/InputGain.h"
#include "Speech/SherpaRecognizer.h"
#include "Speech/SpeechSegmenter.h"
#include "Speech/TranscriptTimeline.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// Samples per block that FeedBlock hands to the cutter.
constexpr std::size_t DetectorWindow = 512;
// The longest the worker sleeps without a wake-up, so refused segments are tried again even when
// no sound arrives.
constexpr auto WakeWait = std::chrono::milliseconds(200);
constexpr auto PeakReportPeriod = std::chrono::seconds(5);
// How long the last round keeps retrying a recogniser that refuses. It doesn't cut short an
// attempt already running.
constexpr auto FinalRecognitionTime = std::chrono::seconds(3);
constexpr auto RecognitionRetry = std::chrono::milliseconds(100);
constexpr auto DisposeWait = std::chrono::seconds(1);

// An exception_ptr can't be read directly, so it is thrown again to reach its message; the last
// branch covers types outside std::exception.
QString FailureText(std::exception_ptr failure) {
  try {
    std::rethrow_exception(std::move(failure));
  } catch (const std::exception& caught) {
    return QString::fromUtf8(caught.what());
  } catch (...) {
    return QStringLiteral("неизвестный сбой");
  }
}

double MillisecondsSince(SteadyClock::time_point start) {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// Both calls are needed: the coroutine in SwitchTo waits on this promise's future. Each path of a
// switch must answer it exactly once.
void Complete(QPromise<bool>& done, bool result) {
  done.addResult(result);
  done.finish();
}

}  // namespace

MeetingOwnVoice::SileroCutter::SileroCutter(std::unique_ptr<SpeechSegmenter> detector) : detector_(std::move(detector)) {}

MeetingOwnVoice::SileroCutter::~SileroCutter() { detector_->Dispose(); }

void MeetingOwnVoice::SileroCutter::Accept(const std::vector<float>& block) {
  detector_->Accept(block.data(), static_cast<std::int32_t>(block.size()));
}

std::optional<MeetingOwnVoice::Cutter::Segment> MeetingOwnVoice::SileroCutter::Take() {
  std::optional<SpeechSegmenter::Segment> segment = detector_->Take();
  if (!segment) return std::nullopt;
  return Segment{std::move(segment->Samples), segment->StartsAtSample};
}

void MeetingOwnVoice::SileroCutter::Flush() { detector_->Flush(); }

MeetingOwnVoice::MeetingOwnVoice(OpenCapture openCapture, MakeCutter makeCutter, Recognize recognize, Clock clock, Log log,
                                 std::int32_t sampleRate, std::function<bool()> attenuate)
    : openCapture_(std::move(openCapture)),
      makeCutter_(std::move(makeCutter)),
      recognize_(std::move(recognize)),
      clock_(std::move(clock)),
      log_(std::move(log)),
      sampleRate_(sampleRate),
      attenuate_(std::move(attenuate)),
      overload_(sampleRate) {}

MeetingOwnVoice::~MeetingOwnVoice() = default;

void MeetingOwnVoice::SetMicrophoneId(std::optional<QString> id) {
  const std::lock_guard guard(lock_);
  microphoneId_ = std::move(id);
}

void MeetingOwnVoice::SetSampleTap(SampleTap tap) {
  const std::lock_guard guard(lock_);
  tap_ = std::move(tap);
}

std::optional<QString> MeetingOwnVoice::MicrophoneId() const {
  const std::lock_guard guard(lock_);
  return microphoneId_;
}

// False as well after the capture has failed or after a switch to no microphone, though the worker
// may still be running.
bool MeetingOwnVoice::Listening() const { return hasCapture_.load() && !stopping_.load(); }

std::vector<MeetingOwnChannel::Phrase> MeetingOwnVoice::TakeReady() {
  const std::lock_guard guard(lock_);
  // Copied and cleared under one lock, so a phrase is handed out once and none added in between is
  // lost.
  std::vector<Phrase> taken(ready_.begin(), ready_.end());
  ready_.clear();
  return taken;
}

void MeetingOwnVoice::Start() {
  auto done = std::make_shared<std::promise<void>>();
  // Taken before the thread starts. Its validity later tells Stop and Dispose whether there was
  // ever a worker to wait for.
  workerDone_ = done->get_future();
  // The worker keeps the channel alive until it ends, so a stop that gives up waiting leaves
  // nothing behind that it still uses.
  std::thread([self = shared_from_this(), done] {
    self->Run();
    done->set_value();
  }).detach();
}

void MeetingOwnVoice::Run() {
  try {
    std::unique_ptr<Cutter> cutter = makeCutter_();
    std::shared_ptr<SampleCapture> capture = openCapture_();
    {
      // Stop sets stopping_ before it takes gate_. So either this block sees the flag and opens
      // nothing, or Stop finds capture_ and stops it.
      const std::lock_guard gate(gate_);
      capture_ = capture;
      if (stopping_.load()) {
        capture_.reset();
      } else {
        cutter_ = std::move(cutter);
        // Sample 0 of this capture gets this meeting time; the times of buffers and phrases are
        // counted from it.
        captureStart_ = clock_();
        auto feed = std::make_shared<Feed>();
        feed->Start = captureStart_;
        feed->Passing = true;
        StartCapture(capture, feed);
        hasCapture_ = true;
      }
    }
    // Empty when the stop came first, in which case there is nothing to listen to.
    if (cutter_) {
      log_(QStringLiteral("встреча: свой голос пишется с микрофона"));
      Loop();
    }
  } catch (const std::exception& failure) {
    log_(QStringLiteral("встреча: свой голос не пишется — ") + QString::fromUtf8(failure.what()));
    cutter_.reset();
  }
  {
    // Set under gate_ so that SwitchTo either queues its action before this point, where
    // RunLeftActions below finds it, or sees the flag and answers false itself.
    const std::lock_guard gate(gate_);
    finished_ = true;
    // No worker takes the microphone's buffers any more: a capture still open is a dead channel.
    if (!stopping_.load() && hasCapture_.exchange(false) && capture_) StopQuietly(*capture_);
  }
  RunLeftActions();
}

// A switch handed over before the end sees the channel finished or stopping and answers false.
void MeetingOwnVoice::RunLeftActions() {
  std::deque<std::function<void()>> left;
  {
    const std::lock_guard guard(lock_);
    // Swapped out and run without lock_, because an action takes gate_ and may take lock_ itself.
    left.swap(actions_);
  }
  for (const auto& action : left) action();
}

void MeetingOwnVoice::Loop() {
  auto period = SteadyClock::now();
  bool lastOverload = false;
  while (true) {
    (void)wake_.try_acquire_for(WakeWait);
    std::deque<Captured> buffers;
    std::deque<std::function<void()>> actions;
    {
      // Holds the lock just for two swaps, so the capture thread isn't kept waiting while sound is
      // cut and recognised.
      const std::lock_guard guard(lock_);
      buffers.swap(captured_);
      actions.swap(actions_);
    }
    for (const Captured& buffer : buffers) {
      FeedBlock(buffer.Samples);
      Collect();
      overload_.Observe(buffer.Samples);
      heardSamples_ += static_cast<std::int64_t>(buffer.Samples.size());
    }
    overloaded_ = overload_.IsOverloaded();
    // Runs after the buffers taken in the same round, which still belong to the old cutter.
    for (const auto& action : actions) action();
    RecognizeWaiting(false);
    if (SteadyClock::now() - period >= PeakReportPeriod) {
      log_(QStringLiteral("встреча: микрофон пик ") + QString::number(overload_.LastPeak(), 'f', 2));
      period = SteadyClock::now();
    }
    const bool overload = overloaded_.load();
    // Logs changes rather than states, so a lasting overload gives one line and not one per round.
    if (overload != lastOverload) {
      log_(overload ? QStringLiteral("встреча: микрофон систематически перегружен — ослабляю вход")
                    : QStringLiteral("встреча: микрофон больше не перегружен"));
    }
    bool drained = false;
    {
      const std::lock_guard guard(lock_);
      drained = captured_.empty();
    }
    // Ends when the queue is empty too, so buffers that arrived before the stop still reach the
    // cutter.
    if (stopping_.load() && drained) break;
    lastOverload = overload;
  }
  // Speech cut off by the stop has had no closing pause; flushing turns it into a segment that the
  // final round can recognise.
  FlushCutter();
  RecognizeWaiting(true);
  log_(QStringLiteral("встреча: свой канал выслушал %1 с звука, фраз %2, пустых %3, разбор занял %4 с")
           .arg(QString::number(static_cast<double>(heardSamples_) / sampleRate_, 'f', 0))
           .arg(phrases_)
           .arg(emptyPhrases_)
           .arg(QString::number(recognitionSeconds_, 'f', 1)));
}

void MeetingOwnVoice::StartCapture(const std::shared_ptr<SampleCapture>& capture, const std::shared_ptr<Feed>& feed) {
  // Held weakly because the channel owns the capture: a strong pointer in the capture's callbacks
  // would keep both alive for good.
  const std::weak_ptr<MeetingOwnVoice> weak = weak_from_this();
  capture->Start(
      [weak, feed, rate = static_cast<double>(sampleRate_)](std::vector<float> samples) {
        // A capture opened for a switch runs before it is installed. Its buffers are dropped here,
        // uncounted, until Install sets the flag.
        if (!feed->Passing.load(std::memory_order_acquire)) return;
        const std::shared_ptr<MeetingOwnVoice> self = weak.lock();
        if (!self) return;
        // The time of the buffer's first sample: with a start of 2.0 s, 8,000 samples already
        // counted and a rate of 16,000, it is 2.5 s. Count grows afterwards, so the next buffer
        // follows on.
        const double time = feed->Start.load() + static_cast<double>(feed->Count) / rate;
        feed->Count += static_cast<std::int64_t>(samples.size());
        SampleTap tap;
        {
          const std::lock_guard guard(self->lock_);
          // Copied so that the tap runs outside lock_; a slow tap, or one that replaces itself,
          // then doesn't block the other threads. It must run before the samples are moved into
          // the queue.
          tap = self->tap_;
        }
        if (tap) tap(samples, time);
        {
          const std::lock_guard guard(self->lock_);
          self->captured_.push_back({std::move(samples), time});
        }
        self->wake_.release();
      },
      [weak](std::exception_ptr failure) {
        const std::shared_ptr<MeetingOwnVoice> self = weak.lock();
        if (!self) return;
        self->hasCapture_ = false;
        self->log_(QStringLiteral("встреча: свой голос не пишется — ") + FailureText(std::move(failure)));
        if (self->CaptureLost) self->CaptureLost();
      });
}

// Buffers needn't match the block size, so the rest stays in block_ for the next call: 1,300
// samples give two blocks and leave 276, which the next 236 complete.
void MeetingOwnVoice::FeedBlock(const std::vector<float>& samples) {
  for (const float sample : samples) {
    block_.push_back(sample);
    if (block_.size() == DetectorWindow) {
      cutter_->Accept(block_);
      block_.clear();
    }
  }
}

void MeetingOwnVoice::FlushCutter() {
  // The remainder goes in as a short block, so the last samples aren't lost.
  if (!block_.empty()) cutter_->Accept(block_);
  block_.clear();
  cutter_->Flush();
  Collect();
}

void MeetingOwnVoice::Collect() {
  while (std::optional<Cutter::Segment> segment = cutter_->Take()) {
    // The start is stored with each segment because a switch replaces captureStart_ while older
    // segments may still be waiting.
    waiting_.push_back({captureStart_, TranscriptTimeline::Now(), std::move(segment->Samples), segment->StartsAtSample});
  }
}

std::vector<float> MeetingOwnVoice::Attenuated(const std::vector<float>& samples) const {
  // Either reason is enough: the caller's own condition or an overload measured by the loop.
  const bool quieter = (attenuate_ && attenuate_()) || overloaded_.load();
  return quieter ? InputGain::Attenuated(samples, sampleRate_) : samples;
}

void MeetingOwnVoice::RecognizeWaiting(bool final) {
  // In a normal round the deadline is already reached, so the first refusal returns and leaves the
  // segment at the front for a later round. The final round retries every 100 ms for up to three
  // seconds.
  const auto deadline = SteadyClock::now() + (final ? SteadyClock::duration(FinalRecognitionTime) : SteadyClock::duration::zero());
  while (!waiting_.empty()) {
    const Waiting& segment = waiting_.front();
    const auto attemptStart = SteadyClock::now();
    std::optional<QString> text;
    try {
      text = recognize_(Attenuated(segment.Samples));
    } catch (const DisposedError&) {
      // The dictation closed its recogniser: the segment waits for the next one.
    }
    const double attempt = MillisecondsSince(attemptStart);
    recognitionSeconds_ += attempt / 1000;
    if (!text) {
      if (SteadyClock::now() >= deadline) return;
      std::this_thread::sleep_for(RecognitionRetry);
      continue;
    }
    // Counts empty results as well; emptyPhrases_ says how many of these they were.
    ++phrases_;
    const double rate = sampleRate_;
    const QString trimmed = text->trimmed();
    // Time since the cut, including this attempt. The log subtracts the attempt to get the
    // queueing time: 900 ms since the cut with a 300 ms attempt means 600 ms in the queue.
    const double sinceCut = TranscriptTimeline::Now() - segment.CutAt;
    TranscriptTimeline::Mark(
        QStringLiteral("свой голос: фраза разобрана"),
        QStringLiteral("%1 с звука; от реза паузой до текста %2 мс = очередь %3 + ждал движок %4 + считал %5; %6 знаков")
            .arg(QString::number(static_cast<double>(segment.Samples.size()) / rate, 'f', 1),
                 QString::number(sinceCut, 'f', 0), QString::number(sinceCut - attempt, 'f', 0),
                 QString::number(SherpaRecognizer::LastWaitMilliseconds(), 'f', 0),
                 QString::number(SherpaRecognizer::LastRunMilliseconds(), 'f', 0), QString::number(trimmed.size())));
    if (trimmed.isEmpty()) {
      ++emptyPhrases_;
    } else {
      // Positions count from the start of the segment's own capture. With a capture start of 12.0
      // s and a rate of 16,000, a segment of 24,000 samples at position 32,000 runs from 14.0 to
      // 15.5 s.
      const double start = segment.CaptureStart + static_cast<double>(segment.StartsAtSample) / rate;
      const std::lock_guard guard(lock_);
      ready_.push_back({trimmed, start, start + static_cast<double>(segment.Samples.size()) / rate});
    }
    // Removed last, since segment refers to this element until here.
    waiting_.pop_front();
  }
}

void MeetingOwnVoice::StopQuietly(SampleCapture& capture) {
  try {
    capture.Stop();
  } catch (const std::exception& failure) {
    log_(QStringLiteral("встреча: микрофон не остановился — ") + QString::fromUtf8(failure.what()));
  }
}

void MeetingOwnVoice::Stop(std::chrono::milliseconds wait) {
  // The first call does the work; a later one returns at once without waiting, which is why
  // Dispose has a wait of its own.
  if (stopping_.exchange(true)) return;
  // Dispose measures its second from here: after a stop that waited 300 ms, about 700 ms remain.
  stoppedAt_ = SteadyClock::now();
  {
    const std::lock_guard gate(gate_);
    if (capture_) StopQuietly(*capture_);
  }
  // Wakes the worker at once instead of leaving it asleep for the rest of its wait.
  wake_.release();
  if (!workerDone_.valid()) RunLeftActions();  // never started: no worker will run them
  if (workerDone_.valid() && workerDone_.wait_for(wait) != std::future_status::ready) {
    log_(QStringLiteral("встреча: последняя своя фраза не успела разобраться"));
  }
}

void MeetingOwnVoice::Dispose() {
  Stop(DisposeWait);
  // The worker still uses what the owner handed in, so after an earlier, shorter stop the owner
  // gets it back only once the worker is done or a second has passed since the stop. A stop that
  // already waited that long is not waited for again: a meeting's end stays within its own wait.
  if (workerDone_.valid()) workerDone_.wait_until(stoppedAt_ + DisposeWait);
  const std::lock_guard gate(gate_);
  capture_.reset();
  hasCapture_ = false;
  // An unfinished worker may still be using the cutter, so it stays until the channel itself goes.
  if (finished_.load()) cutter_.reset();
}

// Answers true once the worker has exchanged the microphones. Without an id the channel goes on
// with no capture, and Listening turns false.
QCoro::Task<bool> MeetingOwnVoice::SwitchTo(std::optional<QString> id) {
  if (stopping_.load() || finished_.load()) co_return false;
  auto done = std::make_shared<QPromise<bool>>();
  done->start();
  QFuture<bool> answer = done->future();
  (void)QtConcurrent::run([self = shared_from_this(), id, done] {
    std::shared_ptr<SampleCapture> capture;
    try {
      std::unique_ptr<Cutter> cutter = self->makeCutter_();
      auto feed = std::make_shared<Feed>();
      if (id) {
        if (self->OpenMicrophone) capture = self->OpenMicrophone(*id);
        if (!capture) throw std::runtime_error("нет способа открыть микрофон");
        // The new microphone is opened while the old one still records, so a failure to open it
        // leaves the channel as it was.
        self->StartCapture(capture, feed);
      }
      const std::lock_guard gate(self->gate_);
      if (self->stopping_.load() || self->finished_.load()) {
        if (capture) capture->Stop();
        Complete(*done, false);
        return;
      }
      // std::function needs a copyable callable and a unique_ptr can't be copied, so the cutter
      // travels inside a shared_ptr.
      auto install = std::make_shared<std::unique_ptr<Cutter>>(std::move(cutter));
      {
        const std::lock_guard guard(self->lock_);
        self->actions_.push_back([self, capture, feed, install, id, done] {
          self->Install(capture, feed, std::move(*install), id, done);
        });
      }
      self->wake_.release();
    } catch (const std::exception& failure) {
      if (capture) capture->Stop();
      self->log_(QStringLiteral("встреча: микрофон не сменился — ") + QString::fromUtf8(failure.what()));
      Complete(*done, false);
    }
  });
  co_return co_await answer;
}

void MeetingOwnVoice::Install(std::shared_ptr<SampleCapture> capture, std::shared_ptr<Feed> feed,
                              std::unique_ptr<Cutter> cutter, std::optional<QString> id,
                              std::shared_ptr<QPromise<bool>> done) {
  const std::lock_guard gate(gate_);
  // Checked again because the channel may have stopped or finished while the action waited in the
  // queue.
  if (stopping_.load() || finished_.load()) {
    if (capture) capture->Stop();
    Complete(*done, false);
    return;
  }
  try {
    // The old capture stops before its queue is emptied, so that its last buffers are among those
    // taken.
    if (capture_) capture_->Stop();
    std::deque<Captured> buffers;
    {
      const std::lock_guard guard(lock_);
      buffers.swap(captured_);
    }
    for (const Captured& buffer : buffers) {
      FeedBlock(buffer.Samples);
      Collect();
    }
    // Must come before captureStart_ changes: the old capture's last segments are stamped with the
    // start that is valid now.
    FlushCutter();
    capture_ = capture;
    cutter_ = std::move(cutter);
    SetMicrophoneId(id);
    captureStart_ = clock_();
    feed->Start = captureStart_;
    feed->Count = 0;
    // Set last, with release order: a callback that sees the flag also sees the new start and the
    // zeroed count.
    feed->Passing.store(true, std::memory_order_release);
    hasCapture_ = capture != nullptr;
    Complete(*done, true);
  } catch (const std::exception& failure) {
    if (capture) capture->Stop();
    log_(QStringLiteral("встреча: микрофон не сменился — ") + QString::fromUtf8(failure.what()));
    Complete(*done, false);
  }
}
