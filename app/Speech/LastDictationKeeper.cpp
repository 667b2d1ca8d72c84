/*
 * Gathers the audio of the dictation under way and files it with its texts in a short list.
 * `Begin` resets the audio, `Hear` adds chunks and `Finish` moves them into a new entry. Each of
 * these calls takes the same mutex, as do reading and removing entries.
 */
#include "Speech/LastDictationKeeper.h"

#include <algorithm>

#include "Foundation/CoreBridge/BugReportAndLog.h"

namespace {

constexpr std::size_t kKept = 3;
constexpr double kKeptSampleRate = 16000;

}  // namespace

// The limit is counted in samples: 60 seconds, for instance, would give 960,000.
LastDictationKeeper::LastDictationKeeper()
    : limit_(static_cast<std::int64_t>(
          CoreBridge::Required<double>(CoreBridge::BugReportConstants(), "keepAudioSeconds",
                                       QStringLiteral("pelko_bug_report_constants"), {}) *
          kKeptSampleRate)) {}

void LastDictationKeeper::Begin() {
  const std::lock_guard guard(lock_);
  audio_.clear();
  overflowed_ = false;
  startedAt_ = QDateTime::currentDateTimeUtc();
}

void LastDictationKeeper::Hear(const std::vector<float>& samples) {
  const std::lock_guard guard(lock_);
  if (overflowed_) return;
  // Audio is kept whole or not at all. Reaching the limit exactly still fits; one sample more
  // drops everything heard so far, while the texts are still filed.
  if (static_cast<std::int64_t>(audio_.size() + samples.size()) > limit_) {
    audio_.clear();
    // `clear` alone would keep the capacity of a long recording.
    audio_.shrink_to_fit();
    overflowed_ = true;
    return;
  }
  audio_.insert(audio_.end(), samples.begin(), samples.end());
}

void LastDictationKeeper::Finish(const QString& recognized, const std::optional<QString>& translated,
                                 const std::optional<QString>& targetLanguage) {
  const std::lock_guard guard(lock_);
  LastDictation dictation{QUuid::createUuid(), startedAt_, recognized, translated, targetLanguage, std::nullopt};
  if (!overflowed_ && !audio_.empty()) dictation.Samples = std::move(audio_);
  kept_.insert(kept_.begin(), std::move(dictation));
  // New entries go in at the front, so the cut falls on the oldest.
  if (kept_.size() > kKept) kept_.resize(kKept);
  audio_.clear();
}

std::vector<LastDictation> LastDictationKeeper::Snapshot() const {
  const std::lock_guard guard(lock_);
  // A copy, so the caller can go through it without the lock.
  return kept_;
}

void LastDictationKeeper::Remove(const QUuid& id) {
  const std::lock_guard guard(lock_);
  std::erase_if(kept_, [&](const LastDictation& dictation) { return dictation.Id == id; });
}

void LastDictationKeeper::Clear() {
  const std::lock_guard guard(lock_);
  audio_.clear();
  kept_.clear();
  // With the flag set, `Hear` turns away the remaining chunks of a dictation still running.
  overflowed_ = true;
}
