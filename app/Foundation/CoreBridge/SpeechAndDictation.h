#pragma once

#include <optional>
#include <vector>

#include "Foundation/CoreBridge.h"
#include "Windows/AudioSource.h"

// Speech and dictation wrappers: the press of a dictation key and its hold.
namespace CoreBridge {

struct PressConstantsRecord {
  double HoldThresholdSeconds = 0;
  double PollIntervalSeconds = 0;
  std::int32_t PollMissesToRelease = 0;
  double PollSelfCheckSeconds = 0;
  double MinRecordingDuration = 0;
  bool operator==(const PressConstantsRecord&) const = default;
};

enum class PressMode { Undecided = 0, HoldToTalk = 1, Secretary = 2 };

char* pelko_dictation_press_constants();
char* pelko_dictation_press_mode(const std::string& request);
char* pelko_dictation_hold_poll(const std::string& request);

PressConstantsRecord DictationPressConstants();
// `releasedAfterSeconds` is none while the key is still held.
PressMode DictationPressMode(const QString& source, std::optional<double> releasedAfterSeconds, double elapsedSeconds,
                             bool modifierHeld);
// The core's verdict on the key's samples: "held", "released" or "pollBroken".
QString DictationHoldPoll(const std::vector<bool>& samples, double elapsedSeconds);

char* pelko_unknown_token_clean(const std::string& request);

// The recogniser's unknown-token marks removed from `text`, which follows `before`. Only a text
// that holds "<unk>" goes to the core; an answer without a text keeps the input. Null texts are
// argument errors.
QString UnknownTokenClean(const QString& text, const QString& before);

char* pelko_audio_source_list_microphones(const std::string& request);
char* pelko_audio_source_list_applications(const std::string& request);

// The sources the core keeps, in its order: applications when `applications`, else microphones.
// An index outside the given list throws std::out_of_range.
std::vector<AudioSource> OrderAudioSources(const std::vector<AudioSource>& sources, bool applications);

// The constants of speaker labelling.
struct SpeakerLimitsRecord {
  std::int32_t EmbeddingDimension = 0;
  double MinimumPhraseSeconds = 0;
  double MinimumClusterSeconds = 0;
  double Threshold = 0;
  bool operator==(const SpeakerLimitsRecord&) const = default;
};

char* pelko_meeting_speaker_limits();

SpeakerLimitsRecord MeetingSpeakerLimits();

}  // namespace CoreBridge
