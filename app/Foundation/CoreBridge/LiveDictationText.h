#pragma once

#include <optional>

#include "Foundation/CoreBridge.h"

// Live dictation text wrappers: which words of the recent parses are confirmed, where the sliding
// window is cut, what secretary mode releases at a pause, the foreign-signature clean-up, and the
// sentence around a place in a text.
namespace CoreBridge {

struct ConfirmationRecord {
  QString Confirmed;
  QString Volatile;
  std::optional<QStringList> Parses;
  std::int32_t ConfirmedWords = 0;
  std::int32_t PrependedWords = 0;
  std::int32_t RemovedWords = 0;
  bool operator==(const ConfirmationRecord&) const = default;
};

struct RollRecord {
  QString Reason;
  QStringList Parses;
  std::int64_t CutSamples = 0;
  std::int32_t FreezeWords = 0;
  bool operator==(const RollRecord&) const = default;
};

struct PauseReleaseRecord {
  QStringList Append;
  std::int32_t Released = 0;
  std::int32_t Revisions = 0;
  std::int32_t ReleasedNow = 0;
  bool operator==(const PauseReleaseRecord&) const = default;
};

char* pelko_sliding_window_confirm(const std::string& request);
char* pelko_sliding_window_stable_rounds();
char* pelko_sliding_window_roll(const std::string& request);
char* pelko_secretary_pause_release(const std::string& request);
char* pelko_without_foreign_signatures(const std::string& request);

ConfirmationRecord SlidingWindowConfirm(const QStringList& parses, const QString& confirmed, bool alignConfirmedHead,
                                        const QString& frozen);
std::int32_t SlidingWindowStableRounds();
RollRecord SlidingWindowRoll(std::int64_t windowSamples, std::int64_t limitSamples, std::int32_t confirmedWords,
                             std::int32_t volatileWords, const QStringList& parses,
                             const std::vector<std::int64_t>& silences, const std::vector<std::int64_t>& wordStarts);
PauseReleaseRecord SecretaryPauseRelease(const QStringList& grown, const QStringList& released,
                                         const QString& confirmed, const QString& latest,
                                         const std::vector<std::int64_t>& wordStarts,
                                         const std::vector<std::int64_t>& silences, std::int64_t windowSamples,
                                         std::int32_t sampleRate);
QString WithoutForeignSignatures(const QString& text);

char* pelko_sentence_at(const std::string& request);

// The sentence holding the UTF-16 offset, or none; unpaired surrogates are repaired first so the
// offset keeps its place.
std::optional<QString> PhraseAt(const QString& text, std::int32_t offset);

}  // namespace CoreBridge
