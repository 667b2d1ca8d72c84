#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <utility>

#include "Foundation/Cancellation.h"

class MeetingStore;

// Finds out after a meeting which participants' lines were spoken by the same voice: a voice
// print of every line long enough, grouped by the core, written onto the record as speaker
// numbers. The owner's own lines are never labelled.
class MeetingRecordedSpeakers {
 public:
  enum class Outcome { Labelled, SingleSpeaker, Unavailable };
  using Note = std::function<void(const QString&)>;

  MeetingRecordedSpeakers() = delete;

  // Runs on the caller's pool task. Every expected failure is noted and answers Unavailable; a
  // cancellation and an argument error (a null store or note) reach the caller.
  static std::pair<Outcome, std::int32_t> Label(const QString& meetingId, const MeetingStore* store,
                                                const QString& speakerModelFile, const Note& note,
                                                const CancellationToken& cancellation = {});
};
