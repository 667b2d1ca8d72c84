/*
 * Wraps a voice-activity detector that lives behind C functions looked up in the sherpa library.
 * Open checks the model file, creates the native handle and gives its owner an object; Accept then
 * feeds samples, and Take pulls out finished segments. The lock guards both the handle and the
 * running sample count, from which Take rebuilds 64-bit positions. After Dispose the handle is
 * null, and calls that need it throw DisposedError.
 */
#include "Speech/SpeechSegmenter.h"

#include <QtCore/QFileInfo>

#include <stdexcept>

#include "Foundation/SystemFailureException.h"
#include "Speech/DisposedError.h"
#include "Speech/SherpaLibrary.h"

namespace {

constexpr std::int32_t kWindowSamples = 512;
// In bytes: a model file of 1023 is refused before the engine is asked, one of 1024 goes on to it.
constexpr qint64 kSmallestSegmenterModel = 1024;

}  // namespace

SpeechSegmenter::~SpeechSegmenter() { Dispose(); }

std::unique_ptr<SpeechSegmenter> SpeechSegmenter::Open(const QString& modelPath, float threshold,
                                                       float minSilenceSeconds, float minSpeechSeconds,
                                                       float maxSpeechSeconds, std::int32_t sampleRate,
                                                       float bufferSeconds) {
  if (modelPath.isEmpty()) throw std::invalid_argument("modelPath");
  const QFileInfo model(modelPath);
  if (!model.isFile()) {
    throw SystemFailureException::NotAvailable(
        QStringLiteral("определителя речи нет: файла «%1» не существует").arg(modelPath));
  }
  if (model.size() < kSmallestSegmenterModel) {
    throw SystemFailureException::Refused(QStringLiteral("«%1» испорчен: всего %2 байт").arg(model.fileName()).arg(model.size()));
  }
  static auto* open = SherpaLibrary::Function<void*(const char*, float, float, float, float, std::int32_t, std::int32_t,
                                                    float)>("pelko_vad_open");
  // The temporary UTF-8 array lives until this statement ends, so the path pointer holds for the
  // call but not beyond it.
  void* handle = open(modelPath.toUtf8().constData(), threshold, minSilenceSeconds, minSpeechSeconds, maxSpeechSeconds,
                      kWindowSamples, sampleRate, bufferSeconds);
  if (handle == nullptr) {
    throw SystemFailureException::Refused(QStringLiteral("движок не принял определитель речи из «%1»").arg(modelPath));
  }
  return std::unique_ptr<SpeechSegmenter>(new SpeechSegmenter(handle, minSilenceSeconds));
}

// Takes no lock itself: callers must hold lock_ until they finish with the handle, or Dispose
// could close it in between.
void* SpeechSegmenter::Handle() const {
  if (handle_ == nullptr) throw DisposedError("определитель речи");
  return handle_;
}

void SpeechSegmenter::Accept(const float* samples, std::int32_t count) {
  if (samples == nullptr) throw std::invalid_argument("samples");
  if (count <= 0) return;
  static auto* accept = SherpaLibrary::Function<void(void*, const float*, std::int32_t)>("pelko_vad_accept");
  const std::lock_guard guard(lock_);
  accept(Handle(), samples, count);
  // Counted under the same lock as the native call, so Take cannot see samples the count lacks.
  accepted_ += count;
}

bool SpeechSegmenter::Speaking() {
  static auto* speaking = SherpaLibrary::Function<std::int32_t(void*)>("pelko_vad_speaking");
  const std::lock_guard guard(lock_);
  return speaking(Handle()) != 0;
}

std::optional<SpeechSegmenter::Segment> SpeechSegmenter::Take() {
  static auto* size = SherpaLibrary::Function<std::int32_t(void*)>("pelko_vad_segment_size");
  static auto* take =
      SherpaLibrary::Function<std::int32_t(void*, float*, std::int32_t, std::int32_t*)>("pelko_vad_take_segment");
  const std::lock_guard guard(lock_);
  void* handle = Handle();
  // Size and contents are read under one lock, so no other caller can take the segment in between.
  const std::int32_t length = size(handle);
  if (length <= 0) return std::nullopt;
  Segment segment;
  segment.Samples.resize(static_cast<std::size_t>(length));
  std::int32_t start = 0;
  const std::int32_t copied = take(handle, segment.Samples.data(), length, &start);
  if (copied <= 0) return std::nullopt;
  segment.Samples.resize(static_cast<std::size_t>(copied));
  // The segment began no later than the newest sample: its distance back from there, taken
  // modulo 2^32, is exact whatever the 32-bit start wrapped to.
  const auto back = static_cast<std::uint32_t>(static_cast<std::uint32_t>(accepted_) - static_cast<std::uint32_t>(start));
  // Example: 4294968296 samples accepted and a reported start of -296 give back = 1296, hence
  // position 4294967000.
  segment.StartsAtSample = accepted_ - static_cast<std::int64_t>(back);
  return segment;
}

void SpeechSegmenter::Flush() {
  static auto* flush = SherpaLibrary::Function<void(void*)>("pelko_vad_flush");
  const std::lock_guard guard(lock_);
  flush(Handle());
}

void SpeechSegmenter::Reset() {
  static auto* reset = SherpaLibrary::Function<void(void*)>("pelko_vad_reset");
  const std::lock_guard guard(lock_);
  reset(Handle());
  // A count left above 2^32 would add its high bits to positions that start again from zero.
  accepted_ = 0;
}

void SpeechSegmenter::Dispose() {
  const std::lock_guard guard(lock_);
  // Makes repeated calls harmless, including the destructor's after an explicit Dispose.
  if (handle_ == nullptr) return;
  static auto* close = SherpaLibrary::Function<void(void*)>("pelko_vad_close");
  close(handle_);
  handle_ = nullptr;
}
