/*
 * Wraps the voice-print functions of the speech bridge, found by name, around one owned native
 * handle. Opening checks the file and the engine's answers before an object exists, embedding
 * fills a vector of the length learnt there, and disposing releases the handle, after which
 * embedding answers empty.
 */
#include "Speech/SpeakerEmbedder.h"

#include <QtCore/QFile>

#include "Foundation/CoreBridge/SpeechAndDictation.h"
#include "Speech/SherpaLibrary.h"

namespace {

// The engine ends the process on some broken files: only a file that begins like an ONNX model
// (the tag 0x08 of its first field) is handed to it.
bool LooksLikeOnnx(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  char first = 0;
  // An empty file reads 0 bytes, so it is refused just like a wrong first byte.
  return file.read(&first, 1) == 1 && first == 0x08;
}

}  // namespace

std::unique_ptr<SpeakerEmbedder> SpeakerEmbedder::Open(const QString& modelPath, std::int32_t threads) {
  if (!LooksLikeOnnx(modelPath)) return nullptr;
  static auto* open = SherpaLibrary::Function<void*(const char*, std::int32_t)>("pelko_speaker_open");
  static auto* dimension = SherpaLibrary::Function<std::int32_t(void*)>("pelko_speaker_dim");
  static auto* close = SherpaLibrary::Function<void(void*)>("pelko_speaker_close");
  void* handle = open(modelPath.toUtf8().constData(), threads);
  if (handle == nullptr) return nullptr;
  const std::int32_t length = dimension(handle);
  // Nothing owns the handle yet, so refusing the model here has to close it by hand.
  if (length <= 0) {
    close(handle);
    return nullptr;
  }
  return std::unique_ptr<SpeakerEmbedder>(new SpeakerEmbedder(handle, length));
}

std::vector<float> SpeakerEmbedder::Embedding(const std::vector<float>& samples, std::int32_t sampleRate) {
  if (handle_ == nullptr || samples.empty()) return {};
  static auto* embedding = SherpaLibrary::Function<std::int32_t(void*, const float*, std::int32_t, std::int32_t, float*,
                                                                std::int32_t)>("pelko_speaker_embedding");
  std::vector<float> vector(static_cast<std::size_t>(dimension_));
  const std::int32_t written = embedding(handle_, samples.data(), static_cast<std::int32_t>(samples.size()),
                                         sampleRate, vector.data(), dimension_);
  // Any other count means the vector was not filled as expected: if 0 comes back, the caller gets
  // an empty vector instead of `dimension_` zeros that would pass for a voice print.
  if (written != dimension_) return {};
  return vector;
}

std::int32_t SpeakerEmbedder::ExpectedDimension() {
  try {
    return CoreBridge::MeetingSpeakerLimits().EmbeddingDimension;
  } catch (const CoreRefusedException&) {
    return 0;
  }
}

bool SpeakerEmbedder::MatchesCore() const {
  const std::int32_t expected = ExpectedDimension();
  return expected > 0 && expected == dimension_;
}

void SpeakerEmbedder::Dispose() {
  if (handle_ == nullptr) return;
  static auto* close = SherpaLibrary::Function<void(void*)>("pelko_speaker_close");
  close(handle_);
  // Cleared so that the destructor, which also disposes, does not close the same handle twice.
  handle_ = nullptr;
}
