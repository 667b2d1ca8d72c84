// The speech bridge: offline recogniser, voice-activity detector and speaker-embedding
// extractor over the speech engine. Failures come back as a null handle, a null text or a zero
// count; texts are released with pelko_sherpa_free_string only.
//
// The engine ends the process on some arguments instead of failing, so the bridge refuses these
// before the engine sees them:
// - a model file that is not a whole ONNX model (torn, cut short, not ONNX), or one whose graph
//   does not fit its role: an encoder without "model_type" metadata or without float features and
//   their lengths in and encoded frames and their lengths out; a decoder whose first input is not
//   token numbers; a joiner without two float inputs; a detector without the "input" samples and
//   "sr" rate inputs and the "output" probability and state outputs; a speaker model without one
//   float input and the "output_dim" metadata;
// - sample rates of the recogniser and the speaker extractor outside 8,000 to 192,000 Hz;
// - a detector opened with another sample rate than 16,000 Hz, another window size than 512
//   samples, or a buffer that is not above 0 and at most 600 seconds;
// - a hot-terms file with a line that is not valid UTF-8 words separated by white space,
//   optionally ended by one word ":" + a number (that term's score), with no colon elsewhere; the
//   recogniser is not opened.
#pragma once

#include <stdint.h>

#define PELKO_SHERPA_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// Recogniser.
PELKO_SHERPA_API void* pelko_sherpa_open(const char* encoder, const char* decoder, const char* joiner,
                                         const char* tokens, int32_t threads);
PELKO_SHERPA_API void* pelko_sherpa_open_with_terms(const char* encoder, const char* decoder,
                                                    const char* joiner, const char* tokens,
                                                    int32_t threads, const char* hot_terms,
                                                    float hot_terms_score);
PELKO_SHERPA_API char* pelko_sherpa_recognize(void* recognizer, const float* samples, int32_t count,
                                              int32_t sample_rate);
PELKO_SHERPA_API char* pelko_sherpa_tokens(void* recognizer, const float* samples, int32_t count,
                                           int32_t sample_rate, float* start_times,
                                           int32_t capacity, int32_t* token_count);
PELKO_SHERPA_API int32_t pelko_sherpa_timestamps(void* recognizer, const float* samples,
                                                 int32_t count, int32_t sample_rate,
                                                 float* start_times, int32_t capacity);
PELKO_SHERPA_API void pelko_sherpa_free_string(char* text);
PELKO_SHERPA_API void pelko_sherpa_close(void* recognizer);

// Voice-activity detector.
PELKO_SHERPA_API void* pelko_vad_open(const char* model, float threshold, float min_silence_seconds,
                                      float min_speech_seconds, float max_speech_seconds,
                                      int32_t window_size, int32_t sample_rate,
                                      float buffer_seconds);
PELKO_SHERPA_API void pelko_vad_accept(void* detector, const float* samples, int32_t count);
PELKO_SHERPA_API int32_t pelko_vad_speaking(void* detector);
PELKO_SHERPA_API int32_t pelko_vad_has_segment(void* detector);
PELKO_SHERPA_API int32_t pelko_vad_segment_size(void* detector);
PELKO_SHERPA_API int32_t pelko_vad_take_segment(void* detector, float* destination,
                                                int32_t capacity, int32_t* start);
PELKO_SHERPA_API void pelko_vad_flush(void* detector);
PELKO_SHERPA_API void pelko_vad_reset(void* detector);
PELKO_SHERPA_API void pelko_vad_close(void* detector);

// Speaker-embedding extractor.
PELKO_SHERPA_API void* pelko_speaker_open(const char* model, int32_t threads);
PELKO_SHERPA_API int32_t pelko_speaker_dim(void* extractor);
PELKO_SHERPA_API int32_t pelko_speaker_embedding(void* extractor, const float* samples,
                                                 int32_t count, int32_t sample_rate,
                                                 float* destination, int32_t capacity);
PELKO_SHERPA_API void pelko_speaker_close(void* extractor);

#ifdef __cplusplus
}
#endif
