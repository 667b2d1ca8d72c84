/*
 * Runs one language model through the C functions of the bridge library. The constructor opens the
 * weights and keeps the handle, each call passes that handle with UTF-8 text, and `Dispose` closes
 * it. Functions are looked up by name when needed, so an older library fails only at the call it
 * lacks. A null handle or text from the bridge is a failure, whose reason is then asked of the
 * bridge itself.
 */
#include "Translation/LlamaGenerator.h"

#include <QtCore/QFileInfo>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>

#include "Speech/DisposedError.h"
#include "Translation/EngineLibraries.h"
#include "Foundation/SystemFailureException.h"
#include "pelko_llama.h"

namespace {

const QString kOutdated = QStringLiteral("pelko_llama.dll старее приложения — в ней нет ");

// Frees a bridge text however the caller leaves.
struct BridgeText {
  // The text was allocated inside the bridge, so it has to be freed by the bridge's own function.
  decltype(&llb_free) release;
  char* text;
  ~BridgeText() {
    if (text != nullptr) release(text);
  }
  QString Copy() const { return text == nullptr ? QString() : QString::fromUtf8(text); }
};

}  // namespace

LlamaGenerator::LlamaGenerator(const QString& weightsPath, std::int32_t contextSize, NativeModule* library)
    : library_(library != nullptr ? *library : EngineLibraries::Llama()) {
  if (weightsPath.isEmpty()) throw std::invalid_argument("weightsPath");
  if (!QFileInfo(weightsPath).isFile()) {
    throw SystemFailureException::NotAvailable(QStringLiteral("весов нет: ") + weightsPath);
  }
  const auto open = reinterpret_cast<decltype(llb_open)*>(
      Entry("llb_open", QStringLiteral("pelko_llama.dll не той сборки — в ней нет нужных дверей")));
  handle_ = open(weightsPath.toUtf8().constData(), contextSize);
  // The destructor does not run when a constructor throws; with a null handle there is nothing to
  // close.
  if (handle_ == nullptr) throw SystemFailureException::RefusedByEngine(QString(), LastError());
}

LlamaGenerator::~LlamaGenerator() { Dispose(); }

void* LlamaGenerator::Entry(const char* name, const QString& missing) const {
  try {
    return library_.Entry(name);
  } catch (const NativeLoadError&) {
    // Tells a library that cannot be loaded from one that loads but lacks this entry.
    if (!library_.Loads()) {
      throw SystemFailureException::NotAvailable(
          QStringLiteral("pelko_llama.dll не рядом с приложением — локальная модель не запустится"));
    }
    throw SystemFailureException::NotAvailable(missing);
  }
}

decltype(&llb_free) LlamaGenerator::Release() {
  if (release_ == nullptr) release_ = EngineLibraries::Function<decltype(llb_free)>(library_, "llb_free");
  return release_;
}

QString LlamaGenerator::LastError() const {
  const char* text = reinterpret_cast<decltype(llb_last_error)*>(Entry("llb_last_error", kOutdated + QStringLiteral("llb_last_error")))();
  const QString reason = text == nullptr ? QString() : QString::fromUtf8(text);
  return reason.isEmpty() ? QStringLiteral("локальная модель не ответила и не сказала почему") : reason;
}

QString LlamaGenerator::Answer(const QString& system, const QString& user, const CoreBridge::SamplingSettings& sampling,
                               std::int32_t maxTokens, bool plain, const QString& adapter) {
  if (handle_ == nullptr) throw DisposedError("локальная модель");
  // The core's flag asks for thinking, hence the negation of `plain`.
  const QString prompt = CoreBridge::ModelAdapterPrompt(adapter, system, user, !plain);
  // Looked up once: an answer is the bridge's most frequent call.
  if (generate_ == nullptr) {
    generate_ = reinterpret_cast<decltype(llb_generate_raw)*>(
        Entry("llb_generate_raw", kOutdated + QStringLiteral("llb_generate_raw")));
  }
  // Braced values are evaluated in order, so the function that frees the text is found before the
  // text exists. The temporary UTF-8 prompt lives until the call has returned.
  const BridgeText answer{Release(), generate_(handle_, prompt.toUtf8().constData(), maxTokens, sampling.TopK,
                                               sampling.Temperature, sampling.Seed, sampling.RepeatPenalty,
                                               sampling.PenaltyLastTokens)};
  if (answer.text == nullptr) throw SystemFailureException::RefusedByEngine(QString(), LastError());
  return answer.Copy();
}

QList<double> LlamaGenerator::ScoreWords(const QString& left, const QStringList& candidates) {
  if (handle_ == nullptr) throw DisposedError("локальная модель");
  nlohmann::json words = nlohmann::json::array();
  for (const QString& candidate : candidates) words.push_back(candidate.toStdString());
  const auto score = reinterpret_cast<decltype(llb_score_words)*>(
      Entry("llb_score_words", kOutdated + QStringLiteral("llb_score_words")));
  // The candidates travel as one JSON array, such as ["cat","dog"], and the scores come back as
  // another.
  const BridgeText scores{Release(), score(handle_, left.toUtf8().constData(), words.dump().c_str())};
  if (scores.text == nullptr) throw SystemFailureException::RefusedByEngine(QString(), LastError());
  const auto parsed = nlohmann::json::parse(scores.text, nullptr, false);
  QList<double> result;
  // Parsing reports bad JSON without throwing, as a value that is not an array, so it gives an
  // empty list.
  if (!parsed.is_array()) return result;
  // A score that is not a number becomes 0 to keep the positions aligned with the candidates:
  // [0.4,null,0.1] gives 0.4, 0, 0.1.
  for (const auto& element : parsed) result.append(element.is_number() ? element.get<double>() : 0.0);
  return result;
}

// Zero once the model is closed, where `Answer` and `ScoreWords` throw.
std::int32_t LlamaGenerator::LastTokens() const {
  if (handle_ == nullptr) return 0;
  return EngineLibraries::Function<decltype(llb_last_tokens)>(library_, "llb_last_tokens")(handle_);
}

double LlamaGenerator::LastSeconds() const {
  if (handle_ == nullptr) return 0;
  return EngineLibraries::Function<decltype(llb_last_seconds)>(library_, "llb_last_seconds")(handle_);
}

void LlamaGenerator::Dispose() {
  if (handle_ == nullptr) return;
  // The handle is cleared as it is handed over, so a second call, such as the destructor's after
  // an explicit one, does not close it twice.
  EngineLibraries::Function<decltype(llb_close)>(library_, "llb_close")(std::exchange(handle_, nullptr));
}
