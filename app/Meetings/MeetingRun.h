#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>
#include <QtCore/QThreadPool>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "Foundation/Stores/MeetingStore.h"
#include "Meetings/MeetingChannels.h"
#include "Meetings/MeetingClock.h"

class GrowingWave;
class MeetingAudioMix;

// One recorded meeting: begins its record, cuts the participants' confirmed text into lines on
// every pump, takes the owner's finished phrases, and keeps the mixed sound of both channels when
// the settings name a folder for it. Store writes run off the UI thread, strictly one after
// another; everything else runs on the UI thread.
class MeetingRun {
 public:
  // The time span of participants' text just confirmed, in meeting seconds.
  struct Span {
    double End = 0;
    std::optional<double> Start;
  };

  // `participants` must outlive the run; without a store the run makes one over "recordings". An
  // empty `audioFolder` keeps no sound.
  MeetingRun(MeetingParticipants& participants, std::optional<MeetingStore> store, QString title,
             const QString& applicationDisplayName, const QString& audioFolder);
  // Waits for the queued writes.
  ~MeetingRun();
  MeetingRun(const MeetingRun&) = delete;
  MeetingRun& operator=(const MeetingRun&) = delete;

  void QueueWrite(std::function<void()> write);
  void AfterPendingWrites(std::function<void()> action);
  QString AudioPath() const;
  void CloseAudio();
  std::int32_t Seconds() const;
  double ClockSeconds() const { return clock_.Seconds(); }
  std::optional<double> StreamOrigin() const;
  Span HeardSpan();
  std::optional<QString> MicrophoneId() const;
  QCoro::Task<bool> SwitchMicrophone(std::optional<QString> id);
  void ListenToOwner(std::shared_ptr<MeetingOwnChannel> ownVoice);
  void StopOwnVoice();
  void WriteOwn();
  void Pump();
  void Finishing();
  QString Whole(const QString& text) const;

  const QString& MeetingId() const { return meetingId_; }
  const QString& Title() const { return title_; }
  const QString& OwnText() const { return ownText_; }
  const QString& ParticipantsText() const { return participantsText_; }
  const MeetingStore& Store() const { return store_; }

  // Set by the shell once the subtitles window shows the meeting.
  MeetingStatusView* StatusWindow = nullptr;

 private:
  void KeepAudio(const QString& folder);
  void Tap(const std::vector<float>& samples);
  void Mix(const std::vector<float>& samples, double atSeconds);
  void MarkConfirmed(const QString& text) const;
  void FollowSessionRun(std::int64_t received);

  MeetingParticipants& participants_;
  MeetingStore store_;
  MeetingClock clock_;
  QString title_;
  QString meetingId_;
  QString ownText_;
  QString participantsText_;
  QString audioFolder_;
  std::unique_ptr<GrowingWave> audio_;
  // Both capture threads feed the mix while the UI thread may close it.
  mutable std::mutex mixLock_;
  std::unique_ptr<MeetingAudioMix> mix_;
  std::shared_ptr<MeetingOwnChannel> ownVoice_;
  // The capture thread's: the audio origin is published before its presence.
  std::atomic<std::int64_t> heardSamples_{0};
  std::atomic<double> audioOrigin_{0};
  std::atomic<bool> hasAudioOrigin_{false};
  std::optional<double> sessionOrigin_;
  // The session run the origins describe, and the origin of a run started after the first one
  // (the stuck-capture recovery's), whose sample positions begin again.
  std::optional<std::int64_t> sessionRun_;
  std::optional<double> laterRunOrigin_;
  // One thread: writes reach the file in the order they were queued.
  QThreadPool writes_;
};
