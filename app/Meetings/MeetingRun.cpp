#include "Meetings/MeetingRun.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "Foundation/AppLog.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/SystemFailureException.h"
#include "Speech/GrowingWave.h"
#include "Speech/MeetingAudioMix.h"
#include "Speech/TranscriptTimeline.h"

namespace {

constexpr double SampleRate = 16000;
constexpr std::chrono::seconds OwnVoiceStopWait{5};

QString Milliseconds(double value) { return QString::number(value, 'f', 0); }

}  // namespace

MeetingRun::MeetingRun(MeetingParticipants& participants, std::optional<MeetingStore> store, QString title,
                       const QString& applicationDisplayName, const QString& audioFolder, StoreFailure storeFailed)
    : participants_(participants),
      store_(store ? std::move(*store) : MeetingStore()),
      title_(std::move(title)),
      applicationDisplayName_(applicationDisplayName),
      meetingId_(MeetingStore::NewId()),
      startedAt_(MeetingStore::Now()),
      storeFailed_(std::move(storeFailed)),
      runLock_(std::make_shared<MeetingRunLock>(store_.RunLockPath(meetingId_))) {
  writes_.setMaxThreadCount(1);
  if (!audioFolder.isEmpty()) KeepAudio(audioFolder);
  // Nothing is queued yet: the record's first write runs here, before any line's.
  Flush();
}

MeetingRun::~MeetingRun() {
  if (ownVoice_) ownVoice_->Dispose();
  CloseAudio();
  writes_.waitForDone();
}

void MeetingRun::QueueLine(const QString& channel, const QString& text, double end, std::optional<double> start) {
  {
    const std::lock_guard guard(pendingLock_);
    pending_.push_back(PendingLine{channel, text, end, start, TranscriptTimeline::Now()});
  }
  QueueFlush();
}

void MeetingRun::QueueFlush() {
  if (flushQueued_.exchange(true)) return;
  writes_.start([this] {
    flushQueued_.store(false);
    Flush();
  });
}

std::vector<MeetingRun::Line> MeetingRun::UnwrittenLines() const {
  std::vector<PendingLine> pending;
  {
    const std::lock_guard guard(pendingLock_);
    pending.assign(pending_.begin(), pending_.end());
  }
  // Each channel queues its lines in order; the two channels interleave by when they were said.
  std::stable_sort(pending.begin(), pending.end(),
                   [](const PendingLine& a, const PendingLine& b) { return a.Start.value_or(a.End) < b.Start.value_or(b.End); });
  std::vector<Line> lines;
  for (const PendingLine& line : pending) lines.push_back({line.Channel, line.Text});
  return lines;
}

bool MeetingRun::Unwritten() const {
  const std::lock_guard guard(pendingLock_);
  return !created_.load() || !audioToAttach_.isEmpty() || !pending_.empty();
}

// Writes the record, its sound's path and every line not yet in it, oldest first. A line leaves
// memory only once it is in the file; after a failure the rest waits for the next flush.
void MeetingRun::Flush() {
  try {
    if (!created_.load()) {
      store_.Create(meetingId_, title_, applicationDisplayName_, startedAt_);
      created_.store(true);
    }
    QString audio;
    {
      const std::lock_guard guard(pendingLock_);
      audio = audioToAttach_;
    }
    if (!audio.isEmpty()) {
      // The sound's path stays to be attached until the record names it.
      store_.AttachAudio(meetingId_, audio, QStringLiteral("managed"));
      const std::lock_guard guard(pendingLock_);
      audioToAttach_.clear();
    }
    for (;;) {
      PendingLine line;
      {
        const std::lock_guard guard(pendingLock_);
        if (pending_.empty()) break;
        line = pending_.front();
      }
      const double started = TranscriptTimeline::Now();
      if (store_.AddLine(meetingId_, line.Channel, line.Text, line.End, {}, {}, {}, line.Start).isEmpty()) {
        throw std::runtime_error(QStringLiteral("%1: запись встречи не читается").arg(store_.PathFor(meetingId_)).toStdString());
      }
      {
        const std::lock_guard guard(pendingLock_);
        pending_.pop_front();
      }
      TranscriptTimeline::Mark(QStringLiteral("встреча: реплика в файл записи"),
                               QStringLiteral("ждала очереди %1 мс, писалась %2 мс")
                                   .arg(Milliseconds(started - line.Queued), Milliseconds(TranscriptTimeline::Now() - started)));
    }
    storeFailing_ = false;
  } catch (const std::exception& failure) {
    // Every later flush tries again.
    Unsaved(failure);
  }
}

void MeetingRun::Unsaved(const std::exception& failure) {
  // Told once per spell of failures.
  if (std::exchange(storeFailing_, true)) return;
  Failed(QFileInfo(store_.PathFor(meetingId_)).absolutePath(), failure);
}

void MeetingRun::Failed(const QString& folder, const std::exception& failure) const {
  AppLog::NoteFailure(QStringLiteral("встреча: не сохраняется в «%1»").arg(folder), failure);
  if (storeFailed_) storeFailed_(folder, AppLog::Loggable(failure), StoreFailureKey(failure));
}

void MeetingRun::SoundUnwritten(const QString& folder, const std::exception& failure) const {
  AppLog::Note(QStringLiteral("звук встречи не пишется: ") + AppLog::Loggable(failure));
  if (storeFailed_) storeFailed_(folder, AppLog::Loggable(failure), StoreFailureKey(failure));
}

void MeetingRun::AfterPendingWrites(std::function<void()> action) {
  writes_.start([this, action = std::move(action)] {
    Flush();
    try {
      action();
    } catch (const std::exception& failure) {
      Unsaved(failure);
    }
  });
}

QString MeetingRun::AudioPath() const {
  const std::lock_guard guard(mixLock_);
  return audio_ ? QDir(audioFolder_).filePath(meetingId_ + QStringLiteral(".wav")) : QString();
}

void MeetingRun::KeepAudio(const QString& folder) {
  const QString path = QDir(folder).filePath(meetingId_ + QStringLiteral(".wav"));
  try {
    auto audio = std::make_unique<GrowingWave>(path, static_cast<std::int32_t>(SampleRate));
    GrowingWave* wave = audio.get();
    // A failed append ends the mix's writing; the user hears of it at once.
    auto write = [this, wave, folder](std::vector<float> block) {
      try {
        wave->Append(block);
      } catch (const std::exception& failure) {
        Failed(folder, failure);
        throw;
      }
    };
    auto mix = std::make_unique<MeetingAudioMix>(std::move(write), [this] { return clock_.Seconds(); },
                                                 static_cast<std::int32_t>(SampleRate));
    const std::lock_guard guard(mixLock_);
    audioFolder_ = folder;
    audio_ = std::move(audio);
    mix_ = std::move(mix);
  } catch (const std::system_error& failure) {
    // Input/output and access failures (the folder, the disk): the meeting goes on without sound.
    SoundUnwritten(folder, failure);
    return;
  } catch (const SystemFailureException& failure) {
    SoundUnwritten(folder, failure);
    return;
  } catch (const std::invalid_argument& failure) {
    SoundUnwritten(folder, failure);
    return;
  } catch (const std::out_of_range& failure) {
    SoundUnwritten(folder, failure);
    return;
  }
  {
    const std::lock_guard guard(pendingLock_);
    audioToAttach_ = path;
  }
  participants_.SetSampleTap([this](const std::vector<float>& samples) { Tap(samples); });
}

// Each run of the participants' capture is timed from its own first buffer, as its lines are: a
// revived capture counts its samples again, and the gap before it is silence in the file.
void MeetingRun::Tap(const std::vector<float>& samples) {
  const double count = static_cast<double>(samples.size());
  if (const std::int64_t run = participants_.RunsStarted(); tapRun_ != run) {
    tapRun_ = run;
    tapOrigin_ = std::max(0.0, clock_.Seconds() - count / SampleRate);
    tapHeard_ = 0;
    if (!hasAudioOrigin_.load(std::memory_order_acquire)) {
      audioOrigin_.store(tapOrigin_, std::memory_order_relaxed);
      hasAudioOrigin_.store(true, std::memory_order_release);
    }
  }
  Mix(samples, tapOrigin_ + static_cast<double>(tapHeard_) / SampleRate);
  tapHeard_ += static_cast<std::int64_t>(samples.size());
}

void MeetingRun::KeepOwnLevel(const std::vector<float>& samples) {
  if (samples.empty()) return;
  double energy = 0;
  for (const float sample : samples) energy += static_cast<double>(sample) * sample;
  const double level = std::sqrt(energy / static_cast<double>(samples.size()));
  double kept = ownLevel_.load();
  while (level > kept && !ownLevel_.compare_exchange_weak(kept, level)) {
  }
}

void MeetingRun::Mix(const std::vector<float>& samples, double atSeconds) {
  const std::lock_guard guard(mixLock_);
  if (mix_) mix_->Heard(samples, atSeconds);
}

void MeetingRun::CloseAudio() {
  participants_.SetSampleTap({});
  std::unique_ptr<MeetingAudioMix> mix;
  std::unique_ptr<GrowingWave> audio;
  {
    const std::lock_guard guard(mixLock_);
    mix = std::move(mix_);
    audio = std::move(audio_);
  }
  if (mix) {
    try {
      mix->Dispose();
    } catch (const std::exception& failure) {
      AppLog::Note(QStringLiteral("звук встречи не дописался: ") + QString::fromUtf8(failure.what()));
    }
  }
  if (audio) audio->Dispose();
}

std::int32_t MeetingRun::Seconds() const {
  const double seconds = std::floor(clock_.Seconds());
  return seconds >= 2147483648.0 ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(seconds);
}

std::optional<double> MeetingRun::StreamOrigin() const {
  if (laterRunOrigin_) return laterRunOrigin_;
  if (hasAudioOrigin_.load(std::memory_order_acquire)) return audioOrigin_.load(std::memory_order_relaxed);
  return sessionOrigin_;
}

MeetingRun::Span MeetingRun::HeardSpan() {
  const std::int64_t fresh = participants_.TakeFreshStart();
  const std::int64_t received = participants_.ReceivedSamples();
  const double now = clock_.Seconds();
  if (received <= 0) return {now, std::nullopt};
  FollowSessionRun(received);
  const double origin = *StreamOrigin();
  const double end = std::clamp(origin + static_cast<double>(participants_.HeardEnd()) / SampleRate, origin, std::max(origin, now));
  if (fresh < 0) return {end, std::nullopt};
  return {end, std::clamp(origin + static_cast<double>(fresh) / SampleRate, origin, end)};
}

// The clock time of the session run's first sample, from what it has received by now; fixed once
// per run. A later run's text and sample positions begin again, so its lines are cut and timed
// from its own start.
void MeetingRun::FollowSessionRun(std::int64_t received) {
  const std::int64_t run = participants_.RunsStarted();
  if (sessionRun_ == run) return;
  const double origin = clock_.Seconds() - static_cast<double>(received) / SampleRate;
  if (sessionRun_) {
    laterRunOrigin_ = origin;
    participantsText_.clear();
  } else {
    sessionOrigin_ = origin;
  }
  sessionRun_ = run;
}

std::optional<QString> MeetingRun::MicrophoneId() const {
  if (!ownVoice_ || !ownVoice_->Listening()) return std::nullopt;
  return ownVoice_->MicrophoneId();
}

QCoro::Task<bool> MeetingRun::SwitchMicrophone(std::optional<QString> id) {
  if (!ownVoice_) co_return false;
  const std::shared_ptr<MeetingOwnChannel> ownVoice = ownVoice_;
  co_return co_await ownVoice->SwitchTo(std::move(id));
}

void MeetingRun::ListenToOwner(std::shared_ptr<MeetingOwnChannel> ownVoice) {
  ownVoice_ = std::move(ownVoice);
  ownVoice_->SetSampleTap([this](const std::vector<float>& samples, double atSeconds) {
    KeepOwnLevel(samples);
    Mix(samples, atSeconds);
  });
  ownVoice_->Start();
}

void MeetingRun::StopOwnVoice() {
  if (!ownVoice_) return;
  ownVoice_->Stop(OwnVoiceStopWait);
  WriteOwn();
  ownVoice_->Dispose();
  ownVoice_.reset();
}

void MeetingRun::WriteOwn() {
  if (!ownVoice_) return;
  for (const MeetingOwnChannel::Phrase& phrase : ownVoice_->TakeReady()) {
    ownText_ = ownText_.isEmpty() ? phrase.Text : ownText_ + QLatin1Char(' ') + phrase.Text;
    ++ownPhrases_;
    QueueLine(QStringLiteral("me"), phrase.Text, phrase.End, phrase.Start);
  }
}

void MeetingRun::Pump() {
  WriteOwn();
  if (Unwritten()) QueueFlush();
  if (const std::int64_t received = participants_.ReceivedSamples(); received > 0) FollowSessionRun(received);
  const QString confirmed = participants_.Confirmed();
  if (participantsText_.size() < confirmed.size()) {
    const QString text = confirmed.mid(participantsText_.size()).trimmed();
    participantsText_ = confirmed;
    if (!text.isEmpty()) {
      MarkConfirmed(text);
      const Span span = HeardSpan();
      QueueLine(QStringLiteral("participants"), text, span.End, span.Start);
    }
  }
  if (StatusWindow != nullptr) {
    StatusWindow->ShowMeetingStatus(true, Seconds(), ownVoice_ && ownVoice_->Listening(),
                                    ownVoice_ && ownVoice_->Overloaded());
  }
}

void MeetingRun::JoinRunningSession() { participantsText_ = participants_.Confirmed(); }

void MeetingRun::MarkConfirmed(const QString& text) const {
  const double now = TranscriptTimeline::Now();
  TranscriptTimeline::Mark(QStringLiteral("встреча: реплика собеседников подтверждена"),
                           QStringLiteral("%1 знаков, через %2 мс после конца разбора, от звука %3 мс")
                               .arg(QString::number(text.size()), Milliseconds(now - participants_.ParseEnd()),
                                    Milliseconds(now - participants_.ParseSound())));
}

void MeetingRun::Finishing() {
  clock_.Stop();
  if (StatusWindow != nullptr) StatusWindow->ShowMeetingStatus(false, Seconds(), true, false);
}

QString MeetingRun::Whole(const QString& text) const {
  return text.size() > participantsText_.size() ? text : participantsText_;
}
