// The translation engine on a model shaped like a base Transformer (6+6 layers, width 512, FFN
// 2048, 8 heads, 32,000 tokens) with random weights, written into temporary folders when the
// benchmark starts, once with int8 weights and once with the same weights in float32: sentences
// of 20 source tokens translated with beam 4 and greedily, int8 on 4 threads and on one, float32
// on one; the load time and resident size after loading of the int8 model through the bridge
// and of the float32 model for float32 computation.
//
// Random weights never settle on the end token at a natural length (they end at once or never),
// so the translations go through the engine with the bridge's options except an output of at
// most 20 tokens, about the length of the source.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pelko_ct2.h"
#include "translator.h"

namespace {

constexpr uint32_t kLayers = 6, kWidth = 512, kFfn = 2048, kHeads = 8, kVocabulary = 32000, kPositions = 512;
const std::string kSpm = PELKO_CT2_FIXTURES "/spm.model";

struct Stored {
  std::string name;
  std::vector<uint32_t> shape;
  uint8_t type;  // 0 float32, 1 int8, 2 int16
  std::string bytes;
};

enum class Weights { Int8, Float32 };

class ModelWriter {
 public:
  explicit ModelWriter(Weights weights) : weights_(weights) {}


  void scalar_int8(const std::string& name, int8_t value) { add(name, {}, 1, &value, 1); }
  void scalar_int16(const std::string& name, int16_t value) { add(name, {}, 2, &value, 2); }
  void floats(const std::string& name, const std::vector<uint32_t>& shape, const std::vector<float>& values) {
    add(name, shape, 0, values.data(), values.size() * 4);
  }
  // Random int8 rows whose dequantised values have a spread of about 1/√cols: as stored, or
  // dequantised to float32.
  void weight(const std::string& name, uint32_t rows, uint32_t cols) {
    std::uniform_int_distribution<int> value(-127, 127);
    std::vector<int8_t> q(static_cast<size_t>(rows) * cols);
    for (auto& v : q) v = static_cast<int8_t>(value(random_));
    const float scale = 73.0f * std::sqrt(static_cast<float>(cols));
    if (weights_ == Weights::Float32) {
      std::vector<float> values(q.size());
      for (size_t i = 0; i < q.size(); ++i) values[i] = q[i] / scale;
      floats(name, {rows, cols}, values);
      return;
    }
    add(name, {rows, cols}, 1, q.data(), q.size());
    floats(name + "_scale", {rows}, std::vector<float>(rows, scale));
  }
  void linear(const std::string& scope, uint32_t rows, uint32_t cols) {
    weight(scope + "/weight", rows, cols);
    floats(scope + "/bias", {rows}, std::vector<float>(rows, 0.0f));
  }
  void norm(const std::string& scope) {
    floats(scope + "/gamma", {kWidth}, std::vector<float>(kWidth, 1.0f));
    floats(scope + "/beta", {kWidth}, std::vector<float>(kWidth, 0.0f));
  }

  void write(const std::string& path, const std::vector<std::pair<std::string, std::string>>& aliases) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto text = [&](const std::string& s) {
      const auto length = static_cast<uint16_t>(s.size() + 1);
      out.write(reinterpret_cast<const char*>(&length), 2);
      out.write(s.c_str(), length);
    };
    u32(6);
    text("TransformerSpec");
    u32(7);
    u32(static_cast<uint32_t>(stored_.size()));
    for (const auto& v : stored_) {
      text(v.name);
      out.put(static_cast<char>(v.shape.size()));
      for (const uint32_t dim : v.shape) u32(dim);
      out.put(static_cast<char>(v.type));
      u32(static_cast<uint32_t>(v.bytes.size()));
      out.write(v.bytes.data(), static_cast<std::streamsize>(v.bytes.size()));
    }
    u32(static_cast<uint32_t>(aliases.size()));
    for (const auto& [alias, target] : aliases) {
      text(alias);
      text(target);
    }
  }

 private:
  void add(const std::string& name, std::vector<uint32_t> shape, uint8_t type, const void* data, size_t size) {
    stored_.push_back({name, std::move(shape), type, std::string(static_cast<const char*>(data), size)});
  }

  Weights weights_;
  std::mt19937 random_{11};
  std::vector<Stored> stored_;
};

std::vector<float> position_table() {
  std::vector<float> table(static_cast<size_t>(kPositions) * kWidth);
  for (uint32_t p = 0; p < kPositions; ++p)
    for (uint32_t k = 0; k < kWidth / 2; ++k) {
      const double angle = p / std::pow(10000.0, 2.0 * k / kWidth);
      table[p * kWidth + k] = static_cast<float>(std::sin(angle));
      table[p * kWidth + kWidth / 2 + k] = static_cast<float>(std::cos(angle));
    }
  return table;
}

// "</s>", "<unk>", the SentencePiece model's pieces, then filler tokens up to 32,000.
const std::vector<std::string>& vocabulary() {
  static const std::vector<std::string> tokens = [] {
    std::ifstream pieces(PELKO_CT2_FIXTURES "/spm.vocab");
    std::vector<std::string> out = {"</s>", "<unk>"};
    for (std::string line; std::getline(pieces, line);) {
      const std::string piece = line.substr(0, line.find('\t'));
      if (piece != "<unk>" && piece != "<s>" && piece != "</s>") out.push_back(piece);
    }
    while (out.size() < kVocabulary) out.push_back(std::string("t").append(std::to_string(out.size())));
    return out;
  }();
  return tokens;
}

void write_vocabulary(const std::string& path) {
  const std::vector<std::string>& tokens = vocabulary();
  std::ofstream out(path);
  out << "[";
  for (size_t i = 0; i < tokens.size(); ++i) out << (i ? "," : "") << '"' << tokens[i] << '"';
  out << "]";
}

// The folder is removed when the benchmark ends.
struct TemporaryFolder {
  std::string path;
  ~TemporaryFolder() { std::filesystem::remove_all(path); }
};

std::string write_model(Weights weights) {
  const std::string kind = weights == Weights::Int8 ? "int8" : "float32";
  const std::string path =
      std::filesystem::temp_directory_path() / ("pelko_ct2_bench_" + std::to_string(getpid()) + "_" + kind);
  std::filesystem::create_directories(path);
  {
    ModelWriter w(weights);
    const std::vector<float> positions = position_table();
    for (const std::string scope : {"encoder", "decoder"}) {
      w.scalar_int8(scope + "/activation", 0);
      w.scalar_int16(scope + "/num_heads", kHeads);
      w.scalar_int8(scope + "/pre_norm", 0);
      w.scalar_int8(scope + "/scale_embeddings", 1);
      w.floats(scope + "/position_encodings/encodings", {kPositions, kWidth}, positions);
      for (uint32_t i = 0; i < kLayers; ++i) {
        const std::string layer = scope + "/layer_" + std::to_string(i);
        w.norm(layer + "/self_attention/layer_norm");
        w.linear(layer + "/self_attention/linear_0", 3 * kWidth, kWidth);
        w.linear(layer + "/self_attention/linear_1", kWidth, kWidth);
        if (scope == "decoder") {
          w.norm(layer + "/attention/layer_norm");
          w.linear(layer + "/attention/linear_0", kWidth, kWidth);
          w.linear(layer + "/attention/linear_1", 2 * kWidth, kWidth);
          w.linear(layer + "/attention/linear_2", kWidth, kWidth);
        }
        w.norm(layer + "/ffn/layer_norm");
        w.linear(layer + "/ffn/linear_0", kFfn, kWidth);
        w.linear(layer + "/ffn/linear_1", kWidth, kFfn);
      }
    }
    w.weight("decoder/embeddings/weight", kVocabulary, kWidth);
    w.scalar_int8("decoder/start_from_zero_embedding", 1);
    w.floats("decoder/projection/bias", {kVocabulary}, std::vector<float>(kVocabulary, 0.0f));
    w.write(path + "/model.bin", {{"decoder/projection/weight", "decoder/embeddings/weight"},
                                  {"encoder/embeddings_0/weight", "decoder/embeddings/weight"}});
  }
  std::ofstream(path + "/config.json")
      << R"({"add_source_bos": false, "add_source_eos": false, "bos_token": "<s>", "decoder_start_token": "<s>",
            "eos_token": "</s>", "layer_norm_epsilon": null, "multi_query_attention": false, "unk_token": "<unk>"})";
  write_vocabulary(path + "/shared_vocabulary.json");
  return path;
}

// Each model is written the first time a benchmark asks for it.
const std::string& model_folder(Weights weights) {
  if (weights == Weights::Int8) {
    static const TemporaryFolder folder{write_model(Weights::Int8)};
    return folder.path;
  }
  static const TemporaryFolder folder{write_model(Weights::Float32)};
  return folder.path;
}

size_t resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Opens and closes a model, giving the whole process's resident size while it is open and
// before the first open. The loads run before the translations, as in a program that has just
// started: memory the allocator keeps from earlier translations would count as the model's.
template <typename Open>
void measure_load(benchmark::State& state, Weights weights, Open open) {
  model_folder(weights);
  // Memory freed by the benchmarks before goes back to the system, so that it does not hide the model's.
  malloc_trim(0);
  const auto before = static_cast<double>(resident_bytes());
  double resident = 0;
  for (auto _ : state) {
    auto model = open(model_folder(weights));
    if (!model) state.SkipWithError("the model did not open");
    resident = static_cast<double>(resident_bytes());
  }
  state.counters["resident_mb_with_model_open"] = resident / 1e6;
  state.counters["resident_mb_before_open"] = before / 1e6;
}

// The int8 model through the bridge, as the program opens it: one replica of 4 threads.
void BM_Ct2BaseModelLoad(benchmark::State& state) {
  measure_load(state, Weights::Int8, [](const std::string& folder) {
    ct2b_handle* handle = ct2b_open(folder.c_str(), kSpm.c_str(), kSpm.c_str(), 1, 4, nullptr);
    return std::unique_ptr<ct2b_handle, void (*)(ct2b_handle*)>(handle, ct2b_close);
  });
}
BENCHMARK(BM_Ct2BaseModelLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The float32 model for float32 computation, through the engine (the bridge computes in int8).
void BM_Ct2BaseModelLoadFloat32(benchmark::State& state) {
  measure_load(state, Weights::Float32,
               [](const std::string& folder) { return pelko::ct2::Translator::load(folder, pelko::ct2::Compute{}); });
}
BENCHMARK(BM_Ct2BaseModelLoadFloat32)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void translate_sentences(benchmark::State& state, Weights weights, size_t beam, size_t threads) {
  pelko::ct2::Compute compute;
  compute.int8 = weights == Weights::Int8;
  compute.threads = threads;
  const auto translator = pelko::ct2::Translator::load(model_folder(weights), compute);
  // Sentences of 20 pieces of the SentencePiece model, then the end token.
  std::mt19937 random(5);
  std::uniform_int_distribution<int> piece(2, 50);
  std::vector<std::vector<std::string>> sentences(8);
  for (auto& sentence : sentences) {
    for (int i = 0; i < 20; ++i) sentence.push_back(vocabulary()[static_cast<size_t>(piece(random))]);
    sentence.push_back("</s>");
  }
  pelko::ct2::TranslationOptions options;
  options.decoding.beam_size = beam;
  options.decoding.max_length = 20;
  size_t next = 0;
  int64_t target_tokens = 0;
  for (auto _ : state) {
    const auto result = translator->translate(sentences[next++ % sentences.size()], options);
    target_tokens += static_cast<int64_t>(result.front().tokens.size());
  }
  state.counters["target_tokens_per_second"] =
      benchmark::Counter(static_cast<double>(target_tokens), benchmark::Counter::kIsRate);
  state.counters["target_tokens_per_sentence"] =
      static_cast<double>(target_tokens) / static_cast<double>(state.iterations());
}

// int8 on the threads given, 4 and 1 for comparison.
void BM_Ct2BaseModelBeam4(benchmark::State& state) {
  translate_sentences(state, Weights::Int8, 4, static_cast<size_t>(state.range(0)));
}
BENCHMARK(BM_Ct2BaseModelBeam4)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Ct2BaseModelGreedy(benchmark::State& state) {
  translate_sentences(state, Weights::Int8, 1, static_cast<size_t>(state.range(0)));
}
BENCHMARK(BM_Ct2BaseModelGreedy)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same weights in a float32 model, computed in float32 on one thread.
void BM_Ct2BaseModelBeam4Float32(benchmark::State& state) { translate_sentences(state, Weights::Float32, 4, 1); }
BENCHMARK(BM_Ct2BaseModelBeam4Float32)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Ct2BaseModelGreedyFloat32(benchmark::State& state) { translate_sentences(state, Weights::Float32, 1, 1); }
BENCHMARK(BM_Ct2BaseModelGreedyFloat32)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
