#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

#include "Subtitles/SubtitleTranscript.h"

// Lets a phrase still being recognised be shown and taken back when the recogniser withdraws it,
// and remembers which model versions belonged to withdrawn text, so that their late translations
// are told apart from current ones.
class SubtitlePhraseCheckpoint {
 public:
  // Whether the transcript was rolled back. A reset forgets the checkpoint (the phrase is final);
  // a blank text rolls back to it; the first text of a phrase takes it.
  bool Prepare(const QString& text, bool reset, SubtitleTranscript* transcript);
  // Whether the version lies in a withdrawn range (from, to]: after `from`, up to `to`.
  bool IsDiscarded(std::int64_t version) const;

 private:
  static constexpr std::size_t kMostRanges = 32;
  std::optional<SubtitleTranscript::Snapshot> checkpoint_;
  std::int64_t checkpointVersion_ = 0;
  std::deque<std::pair<std::int64_t, std::int64_t>> discarded_;
};
