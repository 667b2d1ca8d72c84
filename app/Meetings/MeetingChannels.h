#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// What a meeting run reads of the dictation session that hears the participants. The shell hands
// the run an adapter over its session; tests hand it a script.
class MeetingParticipants {
 public:
  using SampleTap = std::function<void(const std::vector<float>&)>;
  virtual ~MeetingParticipants() = default;

  // The confirmed text of the current run; "" without one.
  virtual QString Confirmed() const = 0;
  // The sample position where newly confirmed speech began, or −1; taking it resets it.
  virtual std::int64_t TakeFreshStart() = 0;
  // How many runs the session has started; a new count is a new run, whose sample positions and
  // confirmed text begin again.
  virtual std::int64_t RunsStarted() const = 0;
  // Samples the current run has received; 0 without a run.
  virtual std::int64_t ReceivedSamples() const = 0;
  // The sample position the confirmed words reach; 0 without a run.
  virtual std::int64_t HeardEnd() const = 0;
  // Timeline milliseconds at which the last window parse ended, and of the newest sound it
  // covered; 0 without a run.
  virtual double ParseEnd() const = 0;
  virtual double ParseSound() const = 0;
  // Called on the capture thread with every captured buffer before it is recognised; an empty
  // tap clears it.
  virtual void SetSampleTap(SampleTap tap) = 0;
};

// The owner's own microphone channel of a meeting.
class MeetingOwnChannel {
 public:
  struct Phrase {
    QString Text;
    double Start = 0;
    double End = 0;
    bool operator==(const Phrase&) const = default;
  };
  // Each own buffer with the meeting time of its first sample; on the capture thread.
  using SampleTap = std::function<void(const std::vector<float>&, double)>;
  virtual ~MeetingOwnChannel() = default;

  virtual void SetSampleTap(SampleTap tap) = 0;
  virtual void Start() = 0;
  virtual void Stop(std::chrono::milliseconds wait) = 0;
  virtual void Dispose() = 0;
  // The recognised phrases not yet taken, oldest first.
  virtual std::vector<Phrase> TakeReady() = 0;
  // A capture is open and the channel is not stopping.
  virtual bool Listening() const = 0;
  virtual bool Overloaded() const = 0;
  virtual std::optional<QString> MicrophoneId() const = 0;
  virtual QCoro::Task<bool> SwitchTo(std::optional<QString> id) = 0;
};

// Where a meeting run shows its status: the subtitles window in meeting mode.
class MeetingStatusView {
 public:
  virtual ~MeetingStatusView() = default;
  virtual void ShowMeetingStatus(bool recording, std::int32_t seconds, bool listening, bool overloaded) = 0;
};
