// The voice-activity detector: the handle is the engine's detector; segments are handed over
// into caller-owned arrays.
#include <algorithm>

#include "arguments.h"
#include "engine_api.h"
#include "model_files.h"
#include "pelko_sherpa.h"

namespace {

using Detector = const SherpaOnnxVoiceActivityDetector;

// The alias Detector is already const, so the cast turns the untyped handle into the pointer type
// the engine functions take.
Detector* as_detector(void* handle) { return static_cast<Detector*>(handle); }

// A null handle counts as having no segment, which spares the size and take functions a null check
// of their own.
bool has_segment(void* handle) {
  return handle != nullptr && SherpaOnnxVoiceActivityDetectorEmpty(as_detector(handle)) == 0;
}

}  // namespace

extern "C" {

void* pelko_vad_open(const char* model, float threshold, float min_silence_seconds,
                     float min_speech_seconds, float max_speech_seconds, int32_t window_size,
                     int32_t sample_rate, float buffer_seconds) {
  // Both checks must stay ahead of the create call, because the engine can end the process on
  // input they refuse. The caller sees either refusal as a null handle.
  if (!pelko::sherpa::usable_model(model, pelko::sherpa::ModelRole::SileroDetector)) return nullptr;
  if (!pelko::sherpa::usable_detector_setup(window_size, sample_rate, buffer_seconds)) return nullptr;
  SherpaOnnxVadModelConfig config{};
  config.silero_vad.model = model;
  config.silero_vad.threshold = threshold;
  config.silero_vad.min_silence_duration = min_silence_seconds;
  config.silero_vad.min_speech_duration = min_speech_seconds;
  config.silero_vad.window_size = window_size;
  config.silero_vad.max_speech_duration = max_speech_seconds;
  config.sample_rate = sample_rate;
  config.num_threads = 1;
  config.provider = "cpu";
  config.debug = 0;
  // The engine returns a pointer to const, which does not convert to void*. The cast only makes it
  // fit the handle type; as_detector adds the const again.
  return const_cast<SherpaOnnxVoiceActivityDetector*>(
      SherpaOnnxCreateVoiceActivityDetector(&config, buffer_seconds));
}

void pelko_vad_accept(void* detector, const float* samples, int32_t count) {
  if (detector == nullptr || samples == nullptr || count <= 0) return;
  SherpaOnnxVoiceActivityDetectorAcceptWaveform(as_detector(detector), samples, count);
}

int32_t pelko_vad_speaking(void* detector) {
  // The comparison turns the engine's flag into exactly 0 or 1, and a null handle gives 0.
  return detector != nullptr && SherpaOnnxVoiceActivityDetectorDetected(as_detector(detector)) != 0;
}

int32_t pelko_vad_has_segment(void* detector) { return has_segment(detector); }

// Only looks at the front segment: destroying the object obtained from Front does not remove it
// from the queue, so a following take gets the same one.
int32_t pelko_vad_segment_size(void* detector) {
  if (!has_segment(detector)) return 0;
  const SherpaOnnxSpeechSegment* segment = SherpaOnnxVoiceActivityDetectorFront(as_detector(detector));
  if (segment == nullptr) return 0;
  // Read before the destroy call, after which the segment must not be touched.
  const int32_t size = segment->n;
  SherpaOnnxDestroySpeechSegment(segment);
  return size;
}

int32_t pelko_vad_take_segment(void* detector, float* destination, int32_t capacity,
                               int32_t* start) {
  // A missing array or a capacity of 0 returns before the pop, so the segment stays queued for
  // another try.
  if (destination == nullptr || capacity <= 0 || !has_segment(detector)) return 0;
  int32_t copied = 0;
  const SherpaOnnxSpeechSegment* segment = SherpaOnnxVoiceActivityDetectorFront(as_detector(detector));
  if (segment != nullptr) {
    // With 1,600 samples and a capacity of 1,000, the first 1,000 are copied and the pop below
    // discards the other 600.
    copied = std::min(segment->n, capacity);
    std::copy_n(segment->samples, copied, destination);
    // Written only when a segment was obtained; on a return of 0 from the checks above, the
    // caller's variable keeps its old value.
    if (start != nullptr) *start = segment->start;
    SherpaOnnxDestroySpeechSegment(segment);
  }
  // The front segment goes even when it was cut short: the caller sizes the array first.
  SherpaOnnxVoiceActivityDetectorPop(as_detector(detector));
  return copied;
}

// Ends the input: speech still in progress can become a segment, so callers should drain the queue
// after this call.
void pelko_vad_flush(void* detector) {
  if (detector != nullptr) SherpaOnnxVoiceActivityDetectorFlush(as_detector(detector));
}

void pelko_vad_reset(void* detector) {
  if (detector == nullptr) return;
  // Clear drops the finished segments still queued, and Reset returns the detector to its starting
  // state for unrelated audio.
  SherpaOnnxVoiceActivityDetectorClear(as_detector(detector));
  SherpaOnnxVoiceActivityDetectorReset(as_detector(detector));
}

void pelko_vad_close(void* detector) {
  if (detector != nullptr) SherpaOnnxDestroyVoiceActivityDetector(as_detector(detector));
}

}  // extern "C"
