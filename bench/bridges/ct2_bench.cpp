// The translation engine on a model shaped like a base Transformer (6+6 layers, width 512, FFN
// 2048, 8 heads, 32,000 tokens) with random int8 weights, written into a temporary folder when
// the benchmark starts: sentences of 20 source tokens translated with beam 4 on 4 threads and on
// one (int8 and float32), and the bridge's load time and resident size after loading.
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

class ModelWriter {
 public:
  void scalar_int8(const std::string& name, int8_t value) { add(name, {}, 1, &value, 1); }
  void scalar_int16(const std::string& name, int16_t value) { add(name, {}, 2, &value, 2); }
  void floats(const std::string& name, const std::vector<uint32_t>& shape, const std::vector<float>& values) {
    add(name, shape, 0, values.data(), values.size() * 4);
  }
  // Random int8 rows whose dequantised values have a spread of about 1/√cols.
  void int8_weight(const std::string& name, uint32_t rows, uint32_t cols) {
    std::uniform_int_distribution<int> value(-127, 127);
    std::vector<int8_t> q(static_cast<size_t>(rows) * cols);
    for (auto& v : q) v = static_cast<int8_t>(value(random_));
    add(name, {rows, cols}, 1, q.data(), q.size());
    floats(name + "_scale", {rows}, std::vector<float>(rows, 73.0f * std::sqrt(static_cast<float>(cols))));
  }
  void linear(const std::string& scope, uint32_t rows, uint32_t cols) {
    int8_weight(scope + "/weight", rows, cols);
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

const std::string& model_folder() {
  static const TemporaryFolder folder{[] {
    const std::string path = std::filesystem::temp_directory_path() / ("pelko_ct2_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    ModelWriter w;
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
    w.int8_weight("decoder/embeddings/weight", kVocabulary, kWidth);
    w.scalar_int8("decoder/start_from_zero_embedding", 1);
    w.floats("decoder/projection/bias", {kVocabulary}, std::vector<float>(kVocabulary, 0.0f));
    w.write(path + "/model.bin", {{"decoder/projection/weight", "decoder/embeddings/weight"},
                                  {"encoder/embeddings_0/weight", "decoder/embeddings/weight"}});
    std::ofstream(path + "/config.json")
        << R"({"add_source_bos": false, "add_source_eos": false, "bos_token": "<s>", "decoder_start_token": "<s>",
              "eos_token": "</s>", "layer_norm_epsilon": null, "multi_query_attention": false, "unk_token": "<unk>"})";
    write_vocabulary(path + "/shared_vocabulary.json");
    return path;
  }()};
  return folder.path;
}

void translate_sentences(benchmark::State& state, const pelko::ct2::Compute& compute) {
  const auto translator = pelko::ct2::Translator::load(model_folder(), compute);
  // Sentences of 20 pieces of the SentencePiece model, then the end token.
  std::mt19937 random(5);
  std::uniform_int_distribution<int> piece(2, 50);
  std::vector<std::vector<std::string>> sentences(8);
  for (auto& sentence : sentences) {
    for (int i = 0; i < 20; ++i) sentence.push_back(vocabulary()[static_cast<size_t>(piece(random))]);
    sentence.push_back("</s>");
  }
  pelko::ct2::TranslationOptions options;
  options.decoding.beam_size = 4;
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

void BM_Ct2BaseModelBeam4(benchmark::State& state) {
  pelko::ct2::Compute compute;
  compute.int8 = true;
  compute.threads = static_cast<size_t>(state.range(0));
  translate_sentences(state, compute);
}
// On 4 threads, and on 1 for comparison.
BENCHMARK(BM_Ct2BaseModelBeam4)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same model with float32 computation (its int8 weights dequantised at load), on one thread.
void BM_Ct2BaseModelBeam4Float32(benchmark::State& state) {
  translate_sentences(state, pelko::ct2::Compute{});
}
BENCHMARK(BM_Ct2BaseModelBeam4Float32)->Unit(benchmark::kMillisecond)->UseRealTime();

size_t resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

void BM_Ct2BaseModelLoad(benchmark::State& state) {
  model_folder();
  // Memory the model writer freed goes back to the system, so that it does not hide the model's.
  malloc_trim(0);
  const auto before = static_cast<double>(resident_bytes());
  double resident = 0;
  for (auto _ : state) {
    ct2b_handle* handle = ct2b_open(model_folder().c_str(), kSpm.c_str(), kSpm.c_str(), 1, 4, nullptr);
    if (handle == nullptr) state.SkipWithError("the model did not open");
    resident = static_cast<double>(resident_bytes());
    ct2b_close(handle);
  }
  // The whole process while the model is open.
  state.counters["resident_mb_with_model_open"] = resident / 1e6;
  state.counters["resident_mb_before_open"] = before / 1e6;
}
BENCHMARK(BM_Ct2BaseModelLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
