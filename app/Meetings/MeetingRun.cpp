#include "Meetings/MeetingRun.h"

#include <QtCore/QDir>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "Foundation/AppLog.h"
#include "Speech/GrowingWave.h"
#include "Speech/MeetingAudioMix.h"
#include "Speech/TranscriptTimeline.h"

namespace {

constexpr double SampleRate = 16000;
constexpr std::chrono::seconds OwnVoiceStopWait{5};

QString Milliseconds(double value) { return QString::number(value, 'f', 0); }

}  // namespace

MeetingRun::MeetingRun(MeetingParticipants& participants, std::optional<MeetingStore> store, QString title,
                       const QString& applicationDisplayName, const QString& audioFolder)
    : participants_(participants), store_(store ? std::move(*store) : MeetingStore()), title_(std::move(title)) {
  writes_.setMaxThreadCount(1);
  meetingId_ = store_.Begin(title_, applicationDisplayName);
  if (!audioFolder.isEmpty() && !meetingId_.isEmpty()) KeepAudio(audioFolder);
}

MeetingRun::~MeetingRun() {
  if (ownVoice_) ownVoice_->Dispose();
  CloseAudio();
  writes_.waitForDone();
}

void MeetingRun::QueueWrite(std::function<void()> write) {
  const double queued = TranscriptTimeline::Now();
  writes_.start([write = std::move(write), queued] {
    const double started = TranscriptTimeline::Now();
    try {
      write();
    } catch (const std::exception& failure) {
      // One failed write ends only itself; the later ones still run in order.
      AppLog::NoteFailure(QStringLiteral("встреча: реплика не записалась"), failure);
    }
    TranscriptTimeline::Mark(QStringLiteral("встреча: реплика в файл записи"),
                             QStringLiteral("ждала очереди %1 мс, писалась %2 мс")
                                 .arg(Milliseconds(started - queued), Milliseconds(TranscriptTimeline::Now() - started)));
  });
}

void MeetingRun::AfterPendingWrites(std::function<void()> action) { writes_.start(std::move(action)); }

QString MeetingRun::AudioPath() const {
  const std::lock_guard guard(mixLock_);
  return audio_ ? QDir(audioFolder_).filePath(meetingId_ + QStringLiteral(".wav")) : QString();
}

void MeetingRun::KeepAudio(const QString& folder) {
  const QString path = QDir(folder).filePath(meetingId_ + QStringLiteral(".wav"));
  try {
    auto audio = std::make_unique<GrowingWave>(path, static_cast<std::int32_t>(SampleRate));
    store_.AttachAudio(meetingId_, path, QStringLiteral("managed"));
    GrowingWave* wave = audio.get();
    auto mix = std::make_unique<MeetingAudioMix>([wave](std::vector<float> block) { wave->Append(block); },
                                                 [this] { return clock_.Seconds(); }, static_cast<std::int32_t>(SampleRate));
    const std::lock_guard guard(mixLock_);
    audioFolder_ = folder;
    audio_ = std::move(audio);
    mix_ = std::move(mix);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("звук встречи не пишется: ") + QString::fromUtf8(failure.what()));
    return;
  }
  participants_.SetSampleTap([this](const std::vector<float>& samples) { Tap(samples); });
}

void MeetingRun::Tap(const std::vector<float>& samples) {
  const double count = static_cast<double>(samples.size());
  if (!hasAudioOrigin_.load(std::memory_order_acquire)) {
    audioOrigin_.store(std::max(0.0, clock_.Seconds() - count / SampleRate), std::memory_order_relaxed);
    hasAudioOrigin_.store(true, std::memory_order_release);
  }
  const std::int64_t heard = heardSamples_.load(std::memory_order_relaxed);
  Mix(samples, audioOrigin_.load(std::memory_order_relaxed) + static_cast<double>(heard) / SampleRate);
  heardSamples_.store(heard + static_cast<std::int64_t>(samples.size()), std::memory_order_relaxed);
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
  ownVoice_->SetSampleTap([this](const std::vector<float>& samples, double atSeconds) { Mix(samples, atSeconds); });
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
    if (meetingId_.isEmpty()) continue;
    QueueWrite([store = store_, id = meetingId_, phrase] {
      store.AddLine(id, QStringLiteral("me"), phrase.Text, phrase.End, {}, {}, {}, phrase.Start);
    });
  }
}

void MeetingRun::Pump() {
  WriteOwn();
  if (const std::int64_t received = participants_.ReceivedSamples(); received > 0) FollowSessionRun(received);
  const QString confirmed = participants_.Confirmed();
  if (participantsText_.size() < confirmed.size()) {
    const QString text = confirmed.mid(participantsText_.size()).trimmed();
    participantsText_ = confirmed;
    if (!text.isEmpty() && !meetingId_.isEmpty()) {
      MarkConfirmed(text);
      const Span span = HeardSpan();
      QueueWrite([store = store_, id = meetingId_, text, span] {
        store.AddLine(id, QStringLiteral("participants"), text, span.End, {}, {}, {}, span.Start);
      });
    }
  }
  if (StatusWindow != nullptr) {
    StatusWindow->ShowMeetingStatus(true, Seconds(), ownVoice_ && ownVoice_->Listening(),
                                    ownVoice_ && ownVoice_->Overloaded());
  }
}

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
