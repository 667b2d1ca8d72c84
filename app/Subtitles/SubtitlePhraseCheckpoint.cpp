/*
 * Takes a snapshot at a phrase's first text and restores it if the text turns blank.
 */
#include "Subtitles/SubtitlePhraseCheckpoint.h"

#include <algorithm>
#include <stdexcept>

bool SubtitlePhraseCheckpoint::Prepare(const QString& text, bool reset, SubtitleTranscript* transcript) {
  if (transcript == nullptr) throw std::invalid_argument("transcript");
  if (reset) {
    checkpoint_.reset();
    return false;
  }
  const bool blank = text.trimmed().isEmpty();
  if (blank && checkpoint_) {
    const std::int64_t noted = transcript->Version();
    transcript->Restore(*checkpoint_);
    // With the checkpoint at version 5 and the transcript at 9, versions 6 to 9 are marked
    // withdrawn. Equal versions add no range, and beyond 32 ranges the oldest is forgotten.
    if (checkpointVersion_ < noted) {
      discarded_.emplace_back(checkpointVersion_, noted);
      if (discarded_.size() > kMostRanges) discarded_.pop_front();
    }
    checkpoint_.reset();
    return true;
  }
  if (!blank && !checkpoint_) {
    checkpoint_ = transcript->Checkpoint();
    checkpointVersion_ = transcript->Version();
  }
  return false;
}

bool SubtitlePhraseCheckpoint::IsDiscarded(std::int64_t version) const {
  return std::any_of(discarded_.begin(), discarded_.end(),
                     [version](const auto& range) { return range.first < version && version <= range.second; });
}
