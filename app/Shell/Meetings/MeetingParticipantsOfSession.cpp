#include "Shell/Meetings/MeetingParticipantsOfSession.h"

#include "Dictation/DictationSession.h"

MeetingParticipantsOfSession::MeetingParticipantsOfSession(DictationSession& session) : session_(session) {
  session_.CapturedTap = [tap = tap_](const std::vector<float>& samples) {
    const std::lock_guard guard(tap->Lock);
    if (tap->Current) tap->Current(samples);
  };
}

// The session may already be gone: its forwarding tap stays behind, with nothing to forward to.
MeetingParticipantsOfSession::~MeetingParticipantsOfSession() { SetSampleTap({}); }

QString MeetingParticipantsOfSession::Confirmed() const { return session_.Confirmed(); }

std::int64_t MeetingParticipantsOfSession::TakeFreshStart() { return session_.TakeFreshStart(); }

std::int64_t MeetingParticipantsOfSession::RunsStarted() const { return session_.RunsStarted(); }

std::int64_t MeetingParticipantsOfSession::ReceivedSamples() const { return session_.ReceivedSamples(); }

std::int64_t MeetingParticipantsOfSession::HeardEnd() const { return session_.HeardEnd(); }

double MeetingParticipantsOfSession::ParseEnd() const { return session_.ParseEnd(); }

double MeetingParticipantsOfSession::ParseSound() const { return session_.ParseSound(); }

void MeetingParticipantsOfSession::SetSampleTap(SampleTap tap) {
  const std::lock_guard guard(tap_->Lock);
  tap_->Current = std::move(tap);
}
