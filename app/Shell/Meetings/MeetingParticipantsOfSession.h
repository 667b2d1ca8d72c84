#pragma once

#include <memory>
#include <mutex>

#include "Meetings/MeetingChannels.h"

class DictationSession;

// The participants' channel of a meeting as the dictation session hears it. The session's capture
// tap forwards to the tap set here, so a cleared tap takes effect at once, also for a run that was
// started before and still finishes after the meeting. UI thread, apart from the tap.
class MeetingParticipantsOfSession final : public MeetingParticipants {
 public:
  // Takes the session's capture tap.
  explicit MeetingParticipantsOfSession(DictationSession& session);
  ~MeetingParticipantsOfSession() override;
  MeetingParticipantsOfSession(const MeetingParticipantsOfSession&) = delete;
  MeetingParticipantsOfSession& operator=(const MeetingParticipantsOfSession&) = delete;

  QString Confirmed() const override;
  std::int64_t TakeFreshStart() override;
  std::int64_t RunsStarted() const override;
  std::int64_t ReceivedSamples() const override;
  std::int64_t HeardEnd() const override;
  double ParseEnd() const override;
  double ParseSound() const override;
  void SetSampleTap(SampleTap tap) override;

 private:
  struct Tap {
    std::mutex Lock;
    SampleTap Current;
  };

  DictationSession& session_;
  std::shared_ptr<Tap> tap_ = std::make_shared<Tap>();
};
