/*
 * Runs speech recognition through C entries of the native bridge, each looked up by name once and
 * kept in a function-local static. Open checks the model files before the engine sees them and
 * wraps the returned handle. Recognize and TokensWithTimes take the lock, fetch the handle, call
 * the engine and store two timings for the calling thread. Dispose takes the same lock, so it
 * waits for a running call, and later calls with audio fail with DisposedError.
 */
#include "Speech/SherpaRecognizer.h"

#include <stdexcept>

#include "Foundation/CoreBridge/SpeechAndDictation.h"
#include "Foundation/SystemFailureException.h"
#include "Speech/DisposedError.h"
#include "Speech/SherpaLibrary.h"
#include "Speech/SherpaModelFiles.h"
#include "Speech/TranscriptTimeline.h"

namespace {

// Both values belong to the thread, not to a recogniser: read them on the calling thread before
// its next call on any recogniser. A call that returns early for lack of samples leaves the
// previous values.
thread_local double lastWait = 0;
thread_local double lastRun = 0;

constexpr float kHotTermScore = 1.5f;

void FreeText(char* text) {
  static auto* free = SherpaLibrary::Function<void(char*)>("pelko_sherpa_free_string");
  free(text);
}

// Frees the bridge's text on every path.
struct BridgeText {
  // May be null or assigned after construction; whatever it holds at scope exit is freed.
  char* text;
  ~BridgeText() {
    if (text != nullptr) FreeText(text);
  }
};

}  // namespace

SherpaRecognizer::~SherpaRecognizer() { Dispose(); }

std::unique_ptr<SherpaRecognizer> SherpaRecognizer::Open(const QString& modelFolder, std::int32_t threads, const QString& hotTermsPath) {
  const SherpaModelFiles files = SherpaModelFiles::Open(modelFolder);
  static auto* open = SherpaLibrary::Function<void*(const char*, const char*, const char*, const char*, std::int32_t,
                                                    const char*, float)>("pelko_sherpa_open_with_terms");
  // The UTF-8 temporaries live until the end of this statement, so these pointers are valid just
  // during the call.
  void* handle = open(files.Encoder.toUtf8().constData(), files.Decoder.toUtf8().constData(),
                      files.Joiner.toUtf8().constData(), files.Tokens.toUtf8().constData(), threads,
                      hotTermsPath.toUtf8().constData(), kHotTermScore);
  if (handle == nullptr) {
    throw SystemFailureException::Refused(
        QStringLiteral("движок не открыл модель из «%1». Файлы на месте и целы, значит дело в самом движке или в нехватке памяти")
            .arg(modelFolder));
  }
  // The constructor is private, which rules out `std::make_unique`.
  return std::unique_ptr<SherpaRecognizer>(new SherpaRecognizer(handle));
}

// Call with `lock_` held: Dispose clears the handle under it, and an unlocked caller could be left
// with a closed one.
void* SherpaRecognizer::Handle() const {
  if (handle_ == nullptr) throw DisposedError("распознаватель");
  return handle_;
}

QString SherpaRecognizer::Recognize(const float* samples, std::int32_t count, std::int32_t sampleRate) {
  if (samples == nullptr) throw std::invalid_argument("samples");
  if (count <= 0) return QStringLiteral("");
  static auto* recognize =
      SherpaLibrary::Function<char*(void*, const float*, std::int32_t, std::int32_t)>("pelko_sherpa_recognize");
  const double asked = TranscriptTimeline::Now();
  // Declared outside the locked block so that decoding and freeing the text don't keep other
  // threads waiting.
  BridgeText result{nullptr};
  {
    const std::lock_guard guard(lock_);
    const double taken = TranscriptTimeline::Now();
    result.text = recognize(Handle(), samples, count, sampleRate);
    // Asked at 100, locked at 130 and finished at 180 gives a wait of 30 and a run of 50.
    lastWait = taken - asked;
    lastRun = TranscriptTimeline::Now() - taken;
  }
  if (result.text == nullptr) return QStringLiteral("");
  return CoreBridge::UnknownTokenClean(QString::fromUtf8(result.text), QStringLiteral(""));
}

std::pair<QStringList, std::vector<float>> SherpaRecognizer::TokensWithTimes(const float* samples, std::int32_t count,
                                                                            std::int32_t sampleRate) {
  if (samples == nullptr) throw std::invalid_argument("samples");
  if (count <= 0) return {};
  static auto* tokens = SherpaLibrary::Function<char*(void*, const float*, std::int32_t, std::int32_t, float*,
                                                      std::int32_t, std::int32_t*)>("pelko_sherpa_tokens");
  const double asked = TranscriptTimeline::Now();
  // Held to the end, so a second pass over the same audio runs with no other call in between.
  const std::lock_guard guard(lock_);
  const double taken = TranscriptTimeline::Now();
  void* handle = Handle();
  // One slot per 10 ms of audio and some room: a denser result costs a second recognition.
  std::int32_t capacity = count / (sampleRate / 100) + 64;
  // One second at 16000 Hz gives 16000 / 160 + 64 = 164 slots.
  std::vector<float> times(static_cast<std::size_t>(capacity));
  std::int32_t tokenCount = 0;
  BridgeText result{tokens(handle, samples, count, sampleRate, times.data(), capacity, &tokenCount)};
  // The bridge reports how many tokens there are even when they exceed the buffer, so the second
  // pass can be sized exactly.
  if (tokenCount > capacity) {
    FreeText(result.text);
    // Cleared at once: if the resize below throws, the destructor must not free the same text
    // again.
    result.text = nullptr;
    capacity = tokenCount;
    times.assign(static_cast<std::size_t>(capacity), 0.0f);
    result.text = tokens(handle, samples, count, sampleRate, times.data(), capacity, &tokenCount);
  }
  lastWait = taken - asked;
  lastRun = TranscriptTimeline::Now() - taken;
  if (result.text == nullptr || tokenCount <= 0) return {};
  const QStringList list = QString::fromUtf8(result.text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // Cuts the unused slots, and never reads past the buffer should the second pass report a larger
  // count.
  times.resize(static_cast<std::size_t>(std::min(tokenCount, capacity)));
  return {list, std::move(times)};
}

// Safe to repeat: a second call finds a null handle and returns, which lets the destructor call it
// too.
void SherpaRecognizer::Dispose() {
  const std::lock_guard guard(lock_);
  if (handle_ == nullptr) return;
  static auto* close = SherpaLibrary::Function<void(void*)>("pelko_sherpa_close");
  close(handle_);
  handle_ = nullptr;
}

double SherpaRecognizer::LastWaitMilliseconds() { return lastWait; }
double SherpaRecognizer::LastRunMilliseconds() { return lastRun; }
