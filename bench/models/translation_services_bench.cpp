// What the translation service and the language-model service add over calling their bridges
// directly: one sentence translated with beam 4, on the tests' tiny model and on the base-sized
// int8 model (see bridges/ct2_base_model.h), and one answer of 16 tokens on the tests' tiny
// language model and on a model of a real small model's size (tools/make_tiny_llama.py --bench,
// written into the build folder on the first run and kept there). Compare each "Service" line
// with its "Bridge" line; the difference is the service's own cost per call (route, sentence
// groups, output gate, health record; model choice, sampling, prompt). On the tiny models a
// sentence or an answer takes about a millisecond, so that fixed cost weighs far more than
// beside a model of real size. The "InTurns" lines call both in turns and give the difference in
// per cent.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <thread>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include "Foundation/CoreBridge/LocalLanguageModel.h"
#include "Foundation/NativeModule.h"
#include "Foundation/ProgramFolder.h"
#include "Translation/DictationTranslator.h"
#include "Translation/EngineLibraries.h"
#include "Translation/LanguageModel.h"
#include "Translation/ServiceHealth.h"
#include "bridges/ct2_base_model.h"
#include "pelko_ct2.h"
#include "pelko_llama.h"

namespace {

using EngineLibraries::Function;

enum class TranslationModel { Tiny, Base };

// A model's files without its SentencePiece models (the tests' one serves both sides), and the
// sentence translated on it.
struct TranslationCase {
  QString Files;
  QString Sentence;
};

// The base-sized model ends every translation after 20 filler tokens of about 6 characters
// each; the service refuses a translation more than three times as long as its source, so its
// sentence has about 60 characters (19 pieces, near the 20 tokens it gives).
TranslationCase CaseOf(TranslationModel model) {
  if (model == TranslationModel::Tiny) return {QStringLiteral(PELKO_CT2_FIXTURES "/post_f32"), QStringLiteral("the quick brown fox")};
  using namespace ct2_base_model;
  return {QString::fromStdString(model_folder(Weights::Int8, Ending::AfterSentence)),
          QStringLiteral("we translate the pieces in the morning by the warm window today")};
}

// The built-in translation model's place beside the program, filled with the model's files.
struct TranslationPlace {
  explicit TranslationPlace(const TranslationCase& model) {
    QDir().mkpath(folder);
    for (const QString& name : QDir(model.Files).entryList(QDir::Files)) {
      QFile::copy(model.Files + QLatin1Char('/') + name, folder + QLatin1Char('/') + name);
    }
    const QString spm = QString::fromStdString(ct2_base_model::kSpm);
    for (const char* name : {"/source.spm", "/target.spm"}) QFile::copy(spm, folder + QString::fromUtf8(name));
  }
  QTemporaryDir data;
  DictationTranslator::Folders folders{data.filePath(QStringLiteral("program")), data.filePath(QStringLiteral("translation"))};
  QString folder = folders.Program + QStringLiteral("/models/tc-big/zle-en@1");
};

// The bridge opened as the service opens it: one replica on the engine's threads.
class BridgeTranslator {
 public:
  explicit BridgeTranslator(const QString& folder) {
    const QByteArray model = folder.toUtf8();
    const QByteArray spm = (folder + QStringLiteral("/source.spm")).toUtf8();
    handle_ = Function<decltype(ct2b_open)>(bridge_, "ct2b_open")(model.constData(), spm.constData(), spm.constData(),
                                                                  1, DictationTranslator::EngineThreads(), nullptr);
  }
  ~BridgeTranslator() {
    if (handle_ != nullptr) Function<decltype(ct2b_close)>(bridge_, "ct2b_close")(handle_);
  }
  BridgeTranslator(const BridgeTranslator&) = delete;
  BridgeTranslator& operator=(const BridgeTranslator&) = delete;

  bool Opened() const { return handle_ != nullptr; }
  // False when the bridge refused the sentence.
  bool Translate(const QString& sentence) const {
    char* translated = translate_(handle_, sentence.toUtf8().constData(), 4, nullptr, nullptr);
    if (translated == nullptr) return false;
    release_(translated);
    return true;
  }

 private:
  NativeModule& bridge_ = EngineLibraries::Ct2();
  ct2b_handle* handle_ = nullptr;
  decltype(&ct2b_translate) translate_ = Function<decltype(ct2b_translate)>(bridge_, "ct2b_translate");
  decltype(&ct2b_free_string) release_ = Function<decltype(ct2b_free_string)>(bridge_, "ct2b_free_string");
};

void TranslationBridge(benchmark::State& state, TranslationModel model) {
  const TranslationCase translation = CaseOf(model);
  TranslationPlace place(translation);
  const BridgeTranslator bridge(place.folder);
  if (!bridge.Opened()) {
    state.SkipWithError("the model did not open");
    return;
  }
  for (auto _ : state) {
    if (!bridge.Translate(translation.Sentence)) {
      state.SkipWithError("the bridge refused the sentence");
      break;
    }
  }
}

void TranslationService(benchmark::State& state, TranslationModel model) {
  const TranslationCase translation = CaseOf(model);
  TranslationPlace place(translation);
  ServiceHealth health;
  DictationTranslator translator(place.folders, &health);
  DictationTranslator::Outcome outcome;
  for (auto _ : state) {
    benchmark::DoNotOptimize(translator.Translate(translation.Sentence, QString(), {}, outcome));
    if (!outcome.Reason.isEmpty()) {
      state.SkipWithError(outcome.Message.toStdString().c_str());
      break;
    }
  }
}

// The bridge and the service in turns, each call timed on its own: the machine's load moves far
// more between separate runs than between two calls in a row, so the pairs compare the two more
// closely than the lines above do.
void InTurns(benchmark::State& state, const std::function<bool()>& callBridge, const std::function<bool()>& callService) {
  using Clock = std::chrono::steady_clock;
  Clock::duration bridgeTime{}, serviceTime{};
  const auto timed = [](const std::function<bool()>& call, Clock::duration& total) {
    const auto start = Clock::now();
    const bool done = call();
    total += Clock::now() - start;
    return done;
  };
  bool serviceFirst = false;
  for (auto _ : state) {
    // Each goes first in every other pair.
    const bool done = serviceFirst ? timed(callService, serviceTime) && timed(callBridge, bridgeTime)
                                   : timed(callBridge, bridgeTime) && timed(callService, serviceTime);
    serviceFirst = !serviceFirst;
    if (!done) {
      state.SkipWithError("the bridge or the service refused");
      return;
    }
  }
  const double calls = static_cast<double>(state.iterations());
  const double bridgeUs = std::chrono::duration<double, std::micro>(bridgeTime).count() / calls;
  const double serviceUs = std::chrono::duration<double, std::micro>(serviceTime).count() / calls;
  state.counters["bridge_us"] = bridgeUs;
  state.counters["service_us"] = serviceUs;
  state.counters["overhead_percent"] = 100 * (serviceUs - bridgeUs) / bridgeUs;
}

void TranslationInTurns(benchmark::State& state, TranslationModel model) {
  const TranslationCase translation = CaseOf(model);
  TranslationPlace place(translation);
  const BridgeTranslator bridge(place.folder);
  ServiceHealth health;
  DictationTranslator service(place.folders, &health);
  DictationTranslator::Outcome outcome;
  InTurns(state, [&] { return bridge.Translate(translation.Sentence); },
          [&] {
            service.Translate(translation.Sentence, QString(), {}, outcome);
            return outcome.Reason.isEmpty();
          });
}

const QString kSystem = QStringLiteral("Answer briefly.");
const QString kUser = QStringLiteral("Say something about the weather");
constexpr std::int32_t kTokens = 16;

enum class LanguageModelSize { Tiny, Base };

// Writes the base-sized model with the script the build writes the tiny ones with; a run that
// fails leaves no file (the script renames it into place at the end).
void WriteBaseModel(const QString& file) {
  QProcess script;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("PYTHONPATH"), QStringLiteral(PELKO_LLAMA_GGUF_PY));
  script.setProcessEnvironment(environment);
  script.setProcessChannelMode(QProcess::ForwardedChannels);
  script.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(PELKO_LLAMA_MODEL_SCRIPT), QStringLiteral("--bench"), QFileInfo(file).path()});
  script.waitForFinished(-1);
}

// The model's weights file; empty when the base-sized model could not be written.
QString LanguageModelFile(LanguageModelSize size) {
  if (size == LanguageModelSize::Tiny) return QStringLiteral(PELKO_LLAMA_FIXTURES "/tiny.gguf");
  const QString file = QStringLiteral(PELKO_LLAMA_BENCH_MODELS "/bench.gguf");
  if (!QFileInfo::exists(file)) WriteBaseModel(file);
  return QFileInfo::exists(file) ? file : QString();
}

// The bridge opened on a model with the service's prompt and sampling for one answer.
class BridgeGenerator {
 public:
  explicit BridgeGenerator(const QString& file)
      : handle_(Function<decltype(llb_open)>(bridge_, "llb_open")(file.toUtf8().constData(), 4096)) {}
  ~BridgeGenerator() {
    if (handle_ != nullptr) Function<decltype(llb_close)>(bridge_, "llb_close")(handle_);
  }
  BridgeGenerator(const BridgeGenerator&) = delete;
  BridgeGenerator& operator=(const BridgeGenerator&) = delete;

  bool Opened() const { return handle_ != nullptr; }

  void Answer() const {
    release_(generate_(handle_, prompt_.constData(), kTokens, sampling_.TopK, sampling_.Temperature, sampling_.Seed,
                       sampling_.RepeatPenalty, sampling_.PenaltyLastTokens));
  }

 private:
  NativeModule& bridge_ = EngineLibraries::Llama();
  llb_handle* handle_;
  CoreBridge::SamplingSettings sampling_ = CoreBridge::LlmSampling(QStringLiteral("first"), QStringLiteral("prose"));
  QByteArray prompt_ = CoreBridge::ModelAdapterPrompt(QStringLiteral("qwen"), kSystem, kUser, false).toUtf8();
  decltype(&llb_generate_raw) generate_ = Function<decltype(llb_generate_raw)>(bridge_, "llb_generate_raw");
  decltype(&llb_free) release_ = Function<decltype(llb_free)>(bridge_, "llb_free");
};

// A models folder holding one model, named after its file; the store takes only a manifest whose
// files carry their size, address and digest.
IntelligenceModelStore ModelStore(const QTemporaryDir& root, const QString& file) {
  const QString id = QFileInfo(file).completeBaseName();
  const QString name = QFileInfo(file).fileName();
  const QString installed = root.filePath(id + QLatin1Char('/') + name);
  QDir().mkpath(root.filePath(id));
  QFile::copy(file, installed);
  IntelligenceModelStore store(root.path());
  store.KeepManifest(id, QStringLiteral(R"({"files":[{"name":"%1","bytes":%2,"url":"https://models.example/%1","sha256":"%3"}]})")
                             .arg(name)
                             .arg(QFileInfo(installed).size())
                             .arg(QString(64, QLatin1Char('0'))));
  return store;
}

// The service over a model, with a health record of its own, opened before it is timed as
// the bridge is. The model's files are left to settle first, as those of a model installed before
// it is used have: the service trusts what it read from files only once their times can no longer
// hide a change.
struct ServicePlace {
  explicit ServicePlace(const QString& file) : model{ModelStore(root, file), {}, {}, [this] {
                                                       LanguageModel::Seams seams;
                                                       seams.Health = &health;
                                                       return seams;
                                                     }()} {
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    model.Prewarm().waitForFinished();
  }
  bool Answer() { return model.Answer(kSystem, kUser, kTokens, 0, QStringLiteral("prose"), QStringLiteral("first")).has_value(); }

  QTemporaryDir root;
  ServiceHealth health;
  LanguageModel model;
};

// The model's file, or none after skipping the run when it is missing or the bridge refuses it.
QString OpenableModel(benchmark::State& state, LanguageModelSize size) {
  const QString file = LanguageModelFile(size);
  if (file.isEmpty() || !BridgeGenerator(file).Opened()) {
    state.SkipWithError("the language model could not be written or opened");
    return {};
  }
  return file;
}

void LanguageModelBridge(benchmark::State& state, LanguageModelSize size) {
  const QString file = OpenableModel(state, size);
  if (file.isEmpty()) return;
  const BridgeGenerator bridge(file);
  for (auto _ : state) bridge.Answer();
}

void LanguageModelInTurns(benchmark::State& state, LanguageModelSize size) {
  const QString file = OpenableModel(state, size);
  if (file.isEmpty()) return;
  const BridgeGenerator bridge(file);
  ServicePlace service(file);
  InTurns(state, [&] { bridge.Answer(); return true; }, [&] { return service.Answer(); });
}

void LanguageModelService(benchmark::State& state, LanguageModelSize size) {
  const QString file = OpenableModel(state, size);
  if (file.isEmpty()) return;
  ServicePlace place(file);
  for (auto _ : state) {
    if (!place.Answer()) {
      state.SkipWithError(place.model.Refusal().toStdString().c_str());
      break;
    }
  }
}

BENCHMARK_CAPTURE(TranslationBridge, tiny, TranslationModel::Tiny)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TranslationService, tiny, TranslationModel::Tiny)->Unit(benchmark::kMicrosecond);
// A sentence on the base-sized model takes about a tenth of a second: enough of them to average.
BENCHMARK_CAPTURE(TranslationBridge, base, TranslationModel::Base)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_CAPTURE(TranslationService, base, TranslationModel::Base)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_CAPTURE(TranslationInTurns, tiny, TranslationModel::Tiny)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TranslationInTurns, base, TranslationModel::Base)->Unit(benchmark::kMillisecond)->MinTime(6);
BENCHMARK_CAPTURE(LanguageModelBridge, tiny, LanguageModelSize::Tiny)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LanguageModelService, tiny, LanguageModelSize::Tiny)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LanguageModelInTurns, tiny, LanguageModelSize::Tiny)->Unit(benchmark::kMicrosecond)->MinTime(3);
// An answer on the base-sized model takes about two seconds on one thread: a fixed number of them, so
// that each capture opens the model once.
BENCHMARK_CAPTURE(LanguageModelBridge, base, LanguageModelSize::Base)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK_CAPTURE(LanguageModelService, base, LanguageModelSize::Base)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK_CAPTURE(LanguageModelInTurns, base, LanguageModelSize::Base)->Unit(benchmark::kMillisecond)->Iterations(12);

}  // namespace

int main(int argc, char** argv) {
  setenv("OPENBLAS_NUM_THREADS", "1", 0);
  setenv("PELKO_LLAMA_THREADS", "1", 0);
  QTemporaryDir dataHome;
  setenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit().constData(), 1);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
