#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <vector>

// One speaker-embedding extractor of the speech bridge: a stretch of speech becomes a voice print
// of `Dimension` floats, handed on as the extractor gives it.
class SpeakerEmbedder {
 public:
  SpeakerEmbedder(const SpeakerEmbedder&) = delete;
  SpeakerEmbedder& operator=(const SpeakerEmbedder&) = delete;
  ~SpeakerEmbedder() { Dispose(); }

  // None for a file that does not look like a model, a model the engine refuses, or one without
  // a usable dimension; never throws for a bad model.
  static std::unique_ptr<SpeakerEmbedder> Open(const QString& modelPath, std::int32_t threads);
  // The embedding of all the samples, or empty when the extractor had too little speech.
  std::vector<float> Embedding(const std::vector<float>& samples, std::int32_t sampleRate);
  void Dispose();

  std::int32_t Dimension() const { return dimension_; }
  // The vector length the core's speaker grouping compares; 0 when the core refuses.
  static std::int32_t ExpectedDimension();
  // Only an embedder of the core's length may feed the grouping: it compares no other vectors.
  bool MatchesCore() const;

 private:
  SpeakerEmbedder(void* handle, std::int32_t dimension) : handle_(handle), dimension_(dimension) {}

  void* handle_;
  std::int32_t dimension_;
};
