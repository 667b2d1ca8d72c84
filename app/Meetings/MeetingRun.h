#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>
#include <QtCore/QThreadPool>

#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "Foundation/Stores/MeetingRunLock.h"
#include "Foundation/Stores/MeetingStore.h"
#include "Meetings/MeetingChannels.h"
#include "Meetings/MeetingClock.h"

class GrowingWave;
class MeetingAudioMix;

// One recorded meeting: begins its record, cuts the participants' confirmed text into lines on
// every pump, takes the owner's finished phrases, and keeps the mixed sound of both channels when
// the settings name a folder for it. Store writes run off the UI thread, strictly one after
// another; a write that fails is told, and what it held stays in memory until a later one
// succeeds. Everything else runs on the UI thread.
class MeetingRun {
 public:
  // The time span of participants' text just confirmed, in meeting seconds.
  struct Span {
    double End = 0;
    std::optional<double> Start;
  };

  // A record or sound that could not be stored: its folder, the reason in the log's safe form and
  // the interface key of what it means to the user. Called on whichever thread failed, once per
  // spell of failures.
  using StoreFailure = std::function<void(const QString& folder, const QString& reason, const QString& reasonKey)>;
  struct Line {
    QString Channel;
    QString Text;
  };

  // `participants` must outlive the run; without a store the run makes one over "recordings". An
  // empty `audioFolder` keeps no sound.
  MeetingRun(MeetingParticipants& participants, std::optional<MeetingStore> store, QString title,
             const QString& applicationDisplayName, const QString& audioFolder, StoreFailure storeFailed = {});
  // Waits for the queued writes.
  ~MeetingRun();
  MeetingRun(const MeetingRun&) = delete;
  MeetingRun& operator=(const MeetingRun&) = delete;

  // Runs `action` on the writing thread once the lines heard so far were tried once more; a write
  // of its that fails is told as the lines' are.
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
  // The session already runs (live subtitles taken over): what it confirmed before the meeting is
  // not the meeting's.
  void JoinRunningSession();
  void Finishing();
  QString Whole(const QString& text) const;

  const QString& MeetingId() const { return meetingId_; }
  // The lines heard and not yet in the record, in the order they were heard.
  std::vector<Line> UnwrittenLines() const;
  // The record's first write has succeeded.
  bool RecordWritten() const { return created_.load(); }
  const QString& Title() const { return title_; }
  const QString& OwnText() const { return ownText_; }
  // How many phrases the owner's channel has given so far.
  std::int64_t OwnPhrases() const { return ownPhrases_; }
  // The loudness (root mean square) of the loudest own buffer heard since the last call: the owner
  // speaking counts before a phrase has ended.
  double TakeOwnLevel() { return ownLevel_.exchange(0); }
  const QString& ParticipantsText() const { return participantsText_; }
  const MeetingStore& Store() const { return store_; }
  // The meeting's run lock, handed to what finishes the meeting after the run (its sound's
  // conversion, its record's end); the lock is let go when the last of them is done.
  std::shared_ptr<MeetingRunLock> TakeRunLock() { return std::move(runLock_); }

  // Set by the shell once the subtitles window shows the meeting.
  MeetingStatusView* StatusWindow = nullptr;

 private:
  struct PendingLine {
    QString Channel;
    QString Text;
    double End = 0;
    std::optional<double> Start;
    double Queued = 0;
  };

  void QueueLine(const QString& channel, const QString& text, double end, std::optional<double> start);
  void QueueFlush();
  bool Unwritten() const;
  void Flush();
  // A write of the writing thread that failed.
  void Unsaved(const std::exception& failure);
  void Failed(const QString& folder, const std::exception& failure) const;
  // The sound's folder cannot be written: logged, and the user is told as of a record.
  void SoundUnwritten(const QString& folder, const std::exception& failure) const;
  void KeepAudio(const QString& folder);
  void Tap(const std::vector<float>& samples);
  void Mix(const std::vector<float>& samples, double atSeconds);
  void KeepOwnLevel(const std::vector<float>& samples);
  void MarkConfirmed(const QString& text) const;
  void FollowSessionRun(std::int64_t received);

  MeetingParticipants& participants_;
  MeetingStore store_;
  MeetingClock clock_;
  QString title_;
  QString applicationDisplayName_;
  QString meetingId_;
  std::int64_t startedAt_ = 0;
  StoreFailure storeFailed_;
  std::shared_ptr<MeetingRunLock> runLock_;
  // What the record lacks yet: the lines heard and not yet written, oldest first, and the sound's
  // path. Guarded by the lock; the rest is the writing thread's (the constructor's before it).
  mutable std::mutex pendingLock_;
  std::deque<PendingLine> pending_;
  QString audioToAttach_;
  std::atomic<bool> created_{false};
  std::atomic<bool> flushQueued_{false};
  bool storeFailing_ = false;
  QString ownText_;
  std::int64_t ownPhrases_ = 0;
  QString participantsText_;
  QString audioFolder_;
  std::unique_ptr<GrowingWave> audio_;
  // Both capture threads feed the mix while the UI thread may close it.
  mutable std::mutex mixLock_;
  std::unique_ptr<MeetingAudioMix> mix_;
  std::shared_ptr<MeetingOwnChannel> ownVoice_;
  // The capture thread's, one buffer at a time: the session run its sound comes from, that run's
  // first sample on the meeting clock and the samples heard of it.
  std::optional<std::int64_t> tapRun_;
  double tapOrigin_ = 0;
  std::int64_t tapHeard_ = 0;
  // The first run's origin, published before its presence.
  std::atomic<double> audioOrigin_{0};
  std::atomic<double> ownLevel_{0};
  std::atomic<bool> hasAudioOrigin_{false};
  std::optional<double> sessionOrigin_;
  // The session run the origins describe, and the origin of a run started after the first one
  // (the stuck-capture recovery's), whose sample positions begin again.
  std::optional<std::int64_t> sessionRun_;
  std::optional<double> laterRunOrigin_;
  // One thread: writes reach the file in the order they were queued.
  QThreadPool writes_;
};
