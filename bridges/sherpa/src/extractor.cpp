// The speaker-embedding extractor: one embedding per call, copied into a caller-owned array.
#include <algorithm>

#include "arguments.h"
#include "engine_api.h"
#include "model_files.h"
#include "pelko_sherpa.h"

namespace {

using Extractor = const SherpaOnnxSpeakerEmbeddingExtractor;

Extractor* as_extractor(void* handle) { return static_cast<Extractor*>(handle); }

}  // namespace

extern "C" {

void* pelko_speaker_open(const char* model, int32_t threads) {
  // Checked before the engine sees the path, so a null, missing or ill-fitting model gives a null
  // handle and never reaches the engine.
  if (!pelko::sherpa::usable_model(model, pelko::sherpa::ModelRole::SpeakerEmbedder)) return nullptr;
  SherpaOnnxSpeakerEmbeddingExtractorConfig config{};
  config.model = model;
  // Zero and negative thread counts become 1; a count of 4 stays 4.
  config.num_threads = std::max(threads, 1);
  config.debug = 0;
  config.provider = "cpu";
  // The handle crosses the C interface as a plain void*, so const is cast away here and put back
  // by as_extractor.
  return const_cast<SherpaOnnxSpeakerEmbeddingExtractor*>(
      SherpaOnnxCreateSpeakerEmbeddingExtractor(&config));
}

int32_t pelko_speaker_dim(void* extractor) {
  return extractor != nullptr ? SherpaOnnxSpeakerEmbeddingExtractorDim(as_extractor(extractor)) : 0;
}

int32_t pelko_speaker_embedding(void* extractor, const float* samples, int32_t count,
                                int32_t sample_rate, float* destination, int32_t capacity) {
  // These refusals return before the destination is touched.
  if (extractor == nullptr || samples == nullptr || destination == nullptr || count <= 0 ||
      capacity <= 0 || !pelko::sherpa::usable_audio_rate(sample_rate)) {
    return 0;
  }
  Extractor* engine = as_extractor(extractor);
  const SherpaOnnxOnlineStream* stream = SherpaOnnxSpeakerEmbeddingExtractorCreateStream(engine);
  if (stream == nullptr) return 0;
  SherpaOnnxOnlineStreamAcceptWaveform(stream, sample_rate, samples, count);
  // Tells the engine that no more audio follows, so it can finish its last feature frames before
  // readiness is asked.
  SherpaOnnxOnlineStreamInputFinished(stream);
  int32_t copied = 0;
  // A clip the engine does not find ready leaves the count at 0, and the stream is still destroyed
  // below.
  if (SherpaOnnxSpeakerEmbeddingExtractorIsReady(engine, stream) != 0) {
    if (const float* embedding = SherpaOnnxSpeakerEmbeddingExtractorComputeEmbedding(engine, stream)) {
      // The smaller size bounds the copy: with 8 dimensions, a capacity of 3 writes 3 values, and
      // a capacity of 20 writes 8 and leaves the other 12 slots alone.
      copied = std::min(SherpaOnnxSpeakerEmbeddingExtractorDim(engine), capacity);
      std::copy_n(embedding, copied, destination);
      // The embedding is the engine's memory, so the engine releases it, and only after the copy.
      SherpaOnnxSpeakerEmbeddingExtractorDestroyEmbedding(embedding);
    }
  }
  SherpaOnnxDestroyOnlineStream(stream);
  return copied;
}

void pelko_speaker_close(void* extractor) {
  if (extractor != nullptr) SherpaOnnxDestroySpeakerEmbeddingExtractor(as_extractor(extractor));
}

}  // extern "C"
