#pragma once

#include <map>
#include <optional>
#include <vector>

#include "Foundation/AudioSource.h"
#include "Foundation/CoreBridge.h"
#include "Foundation/PinnedModelManifest.h"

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

// One voice print of a meeting line.
struct SpeakerEmbedding {
  std::optional<QString> LineId;
  double Seconds = 0;
  std::vector<float> Vector;
  bool operator==(const SpeakerEmbedding&) const = default;
};

// Which line belongs to which speaker (numbered from 1), and how many speakers there are.
struct SpeakerGrouping {
  std::map<QString, std::int32_t> Labels;
  std::int32_t SpeakerCount = 0;
  bool operator==(const SpeakerGrouping&) const = default;
};

// A piece of text and the language it is in (empty when the core names none).
struct SpeechSegment {
  QString Text;
  QString Language;
  bool operator==(const SpeechSegment&) const = default;
};

char* pelko_meeting_speakers(const std::string& request);
char* pelko_meeting_speaker_stems(const std::string& request);
char* pelko_speech_segments(const std::string& request);

// Groups the voice prints into speakers; a label the core leaves null is left out.
SpeakerGrouping MeetingSpeakers(const std::vector<SpeakerEmbedding>& embeddings);
// The stems of the speakers' names, empty ones left out; a null name goes as JSON null.
QStringList MeetingSpeakerStems(const QStringList& names);
// The text split where its language changes, for speech output.
std::vector<SpeechSegment> SpeechSegments(const QString& text);

char* pelko_speaker_model_manifest();

// The speaker-embedding model's pinned manifest. Refused unless it reads, names the id "speaker"
// and exactly the one file "speaker-embedding.onnx", and both its addresses are https.
PinnedModelManifest SpeakerModelManifest();
// An absolute address whose scheme is "https"; a missing or unreadable text is not.
bool IsHttps(const std::optional<QString>& text);

char* pelko_source_picker_rows(const std::string& request);

// What identifies a source to the core: an application's executable path, an input device's id,
// the empty text for none.
QString SourceId(const AudioSource* source);
// The rows of the source menu, as the core lays them out. `application` is the selected
// application source and `microphone` the running meeting's microphone id, when there are any.
Json SourcePickerRows(bool meeting, const AudioSource* selected, const AudioSource* application,
                      const std::optional<QString>& microphone, const std::vector<AudioSource>& applications,
                      const std::vector<AudioSource>& microphones);

char* pelko_dictation_microphone(const std::string& request);
char* pelko_voice_punctuation_apply(const std::string& request);

struct MicrophoneChoiceRecord {
  std::optional<QString> ResolvedId;
  bool FellBack = false;
  bool operator==(const MicrophoneChoiceRecord&) const = default;
};

// The dictation microphone among the present capture devices for the stored preference (none:
// the system's default).
MicrophoneChoiceRecord DictationMicrophone(const std::optional<QString>& preferred, const QStringList& availableIds);
// The spoken punctuation commands applied to `text`; `commands` none applies the core's own.
// Commands the core cannot read are refused.
QString VoicePunctuationApply(const QString& text, const std::optional<Json>& commands);

}  // namespace CoreBridge
