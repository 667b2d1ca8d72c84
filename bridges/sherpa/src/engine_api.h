// Our own declarations of the few structures and functions of the speech engine's C API that the
// bridge uses (the engine ships no header). Layouts are those of the pinned engine release on
// x86-64; the static_asserts hold them there. Every structure is zero-initialised before use, so
// the fields and model families we never set stay empty.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Two 4-byte fields, which place model_config at offset 8 without padding.
struct SherpaOnnxFeatureConfig {
  int32_t sample_rate;
  int32_t feature_dim;
};

struct SherpaOnnxOfflineTransducerModelConfig {
  const char* encoder;
  const char* decoder;
  const char* joiner;
};

// The transducer's 24 bytes and the 72 reserved ones put tokens at 96 (0x60). The pointer and two
// integers put provider at 0x70, and 120 + 384 gives 504. The byte arrays stand in for real
// fields, so their sizes may change only together with the engine's layout.
struct SherpaOnnxOfflineModelConfig {
  SherpaOnnxOfflineTransducerModelConfig transducer;
  // The paraformer, CTC and whisper families, unused here.
  unsigned char families_before_tokens[72];
  const char* tokens;
  int32_t num_threads;
  int32_t debug;
  const char* provider;
  // The model type, modelling unit, vocabulary and the later model families, unused here.
  unsigned char rest[384];
};

// Its 12 bytes of fields are padded to 16 for pointer alignment, so decoding_method lands at 8 +
// 504 + 16 = 528 (0x210).
struct SherpaOnnxOfflineLMConfig {
  const char* model;
  float scale;
};

struct SherpaOnnxHomophoneReplacerConfig {
  const char* dict_dir;
  const char* lexicon;
  const char* rule_fsts;
};

// Each lone 4-byte field before a pointer is followed by 4 bytes of padding: max_active_paths at
// 0x218 leaves hotwords_file at 0x220. After blank_penalty at 576, hr starts at 584 and its three
// pointers end the structure at 608.
struct SherpaOnnxOfflineRecognizerConfig {
  SherpaOnnxFeatureConfig feat_config;
  SherpaOnnxOfflineModelConfig model_config;
  SherpaOnnxOfflineLMConfig lm_config;
  const char* decoding_method;
  int32_t max_active_paths;
  const char* hotwords_file;
  float hotwords_score;
  const char* rule_fsts;
  const char* rule_fars;
  float blank_penalty;
  SherpaOnnxHomophoneReplacerConfig hr;
};

// These stop the build when a field is added, removed or resized so that a checked offset or size
// moves. Two swapped fields of the same type would pass, so the order needs checking by eye.
static_assert(sizeof(SherpaOnnxOfflineModelConfig) == 504);
static_assert(offsetof(SherpaOnnxOfflineRecognizerConfig, model_config) == 8);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, tokens) == 0x60);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, provider) == 0x70);
static_assert(offsetof(SherpaOnnxOfflineRecognizerConfig, decoding_method) == 0x210);
static_assert(offsetof(SherpaOnnxOfflineRecognizerConfig, hotwords_file) == 0x220);
static_assert(offsetof(SherpaOnnxOfflineRecognizerConfig, hotwords_score) == 0x228);
static_assert(sizeof(SherpaOnnxOfflineRecognizerConfig) == 608);

// Only the beginning of the engine's structure. Read it through the pointer the engine returns; a
// copy or a sizeof would cover just these fields.
struct SherpaOnnxOfflineRecognizerResult {
  const char* text;
  float* timestamps;
  // The number of tokens, and so the length of tokens_arr.
  int32_t count;
  const char* tokens;
  const char* const* tokens_arr;
  // Further fields (JSON, language, durations, ...) are never read by the bridge.
};

// Left incomplete on purpose of use: the bridge can hold pointers to these but cannot create, copy
// or delete them, so each needs its engine destroy function.
struct SherpaOnnxOfflineRecognizer;
struct SherpaOnnxOfflineStream;

const SherpaOnnxOfflineRecognizer* SherpaOnnxCreateOfflineRecognizer(
    const SherpaOnnxOfflineRecognizerConfig* config);
void SherpaOnnxDestroyOfflineRecognizer(const SherpaOnnxOfflineRecognizer* recognizer);
const SherpaOnnxOfflineStream* SherpaOnnxCreateOfflineStream(
    const SherpaOnnxOfflineRecognizer* recognizer);
// A stream carries one utterance: accept the samples, decode, then fetch the result. The rate
// comes before the samples here, unlike in the detector's call, which takes no rate.
void SherpaOnnxAcceptWaveformOffline(const SherpaOnnxOfflineStream* stream, int32_t sample_rate,
                                     const float* samples, int32_t n);
void SherpaOnnxDecodeOfflineStream(const SherpaOnnxOfflineRecognizer* recognizer,
                                   const SherpaOnnxOfflineStream* stream);
const SherpaOnnxOfflineRecognizerResult* SherpaOnnxGetOfflineStreamResult(
    const SherpaOnnxOfflineStream* stream);
// The result is a separate object from its stream, and each has its own destroy call.
void SherpaOnnxDestroyOfflineRecognizerResult(const SherpaOnnxOfflineRecognizerResult* result);
void SherpaOnnxDestroyOfflineStream(const SherpaOnnxOfflineStream* stream);

// One pointer and five 4-byte fields make 28 bytes, padded to 32, so sample_rate follows at offset
// 32.
struct SherpaOnnxSileroVadModelConfig {
  const char* model;
  float threshold;
  float min_silence_duration;
  float min_speech_duration;
  int32_t window_size;
  float max_speech_duration;
};

// Here provider comes before debug, the reverse of the recogniser's and the speaker extractor's
// configurations.
struct SherpaOnnxVadModelConfig {
  SherpaOnnxSileroVadModelConfig silero_vad;
  int32_t sample_rate;
  int32_t num_threads;
  const char* provider;
  int32_t debug;
  // The second detector family, unused here.
  unsigned char other_family[32];
};

// 32 + 4 + 4 + 8 + 4 + 32 is 84, rounded up to 88 by the 8-byte alignment of the pointers.
static_assert(sizeof(SherpaOnnxVadModelConfig) == 88);

// Padding after start puts samples at offset 8 and n at 16. The samples belong to the segment and
// end with SherpaOnnxDestroySpeechSegment.
struct SherpaOnnxSpeechSegment {
  int32_t start;
  float* samples;
  int32_t n;
};

struct SherpaOnnxVoiceActivityDetector;

const SherpaOnnxVoiceActivityDetector* SherpaOnnxCreateVoiceActivityDetector(
    const SherpaOnnxVadModelConfig* config, float buffer_size_in_seconds);
void SherpaOnnxDestroyVoiceActivityDetector(const SherpaOnnxVoiceActivityDetector* detector);
void SherpaOnnxVoiceActivityDetectorAcceptWaveform(const SherpaOnnxVoiceActivityDetector* detector,
                                                   const float* samples, int32_t n);
// Returns a C flag, non-zero when no finished segment is queued.
int32_t SherpaOnnxVoiceActivityDetectorEmpty(const SherpaOnnxVoiceActivityDetector* detector);
int32_t SherpaOnnxVoiceActivityDetectorDetected(const SherpaOnnxVoiceActivityDetector* detector);
// Removes the front segment from the queue; it does not release an object obtained from Front,
// which needs its own destroy call.
void SherpaOnnxVoiceActivityDetectorPop(const SherpaOnnxVoiceActivityDetector* detector);
void SherpaOnnxVoiceActivityDetectorClear(const SherpaOnnxVoiceActivityDetector* detector);
const SherpaOnnxSpeechSegment* SherpaOnnxVoiceActivityDetectorFront(
    const SherpaOnnxVoiceActivityDetector* detector);
void SherpaOnnxDestroySpeechSegment(const SherpaOnnxSpeechSegment* segment);
void SherpaOnnxVoiceActivityDetectorReset(const SherpaOnnxVoiceActivityDetector* detector);
void SherpaOnnxVoiceActivityDetectorFlush(const SherpaOnnxVoiceActivityDetector* detector);

struct SherpaOnnxSpeakerEmbeddingExtractorConfig {
  const char* model;
  int32_t num_threads;
  int32_t debug;
  const char* provider;
};

// 8 + 4 + 4 + 8: the two integers fill one pointer's width, so there is no padding.
static_assert(sizeof(SherpaOnnxSpeakerEmbeddingExtractorConfig) == 24);

struct SherpaOnnxSpeakerEmbeddingExtractor;
// The speaker extractor works on this stream type, not on the recogniser's offline stream, and the
// two have different accept and destroy functions.
struct SherpaOnnxOnlineStream;

const SherpaOnnxSpeakerEmbeddingExtractor* SherpaOnnxCreateSpeakerEmbeddingExtractor(
    const SherpaOnnxSpeakerEmbeddingExtractorConfig* config);
void SherpaOnnxDestroySpeakerEmbeddingExtractor(const SherpaOnnxSpeakerEmbeddingExtractor* extractor);
int32_t SherpaOnnxSpeakerEmbeddingExtractorDim(const SherpaOnnxSpeakerEmbeddingExtractor* extractor);
const SherpaOnnxOnlineStream* SherpaOnnxSpeakerEmbeddingExtractorCreateStream(
    const SherpaOnnxSpeakerEmbeddingExtractor* extractor);
void SherpaOnnxOnlineStreamAcceptWaveform(const SherpaOnnxOnlineStream* stream, int32_t sample_rate,
                                          const float* samples, int32_t n);
// Comes after the last samples and before the readiness check, so that the engine can process the
// final frames.
void SherpaOnnxOnlineStreamInputFinished(const SherpaOnnxOnlineStream* stream);
int32_t SherpaOnnxSpeakerEmbeddingExtractorIsReady(
    const SherpaOnnxSpeakerEmbeddingExtractor* extractor, const SherpaOnnxOnlineStream* stream);
// Call only once the stream is ready. The array holds as many floats as the extractor's Dim
// reports and is released with SherpaOnnxSpeakerEmbeddingExtractorDestroyEmbedding.
const float* SherpaOnnxSpeakerEmbeddingExtractorComputeEmbedding(
    const SherpaOnnxSpeakerEmbeddingExtractor* extractor, const SherpaOnnxOnlineStream* stream);
void SherpaOnnxSpeakerEmbeddingExtractorDestroyEmbedding(const float* embedding);
void SherpaOnnxDestroyOnlineStream(const SherpaOnnxOnlineStream* stream);

}  // extern "C"
