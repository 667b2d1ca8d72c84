/*
 * Writes Transformer models with random weights into temporary folders, for benchmarks that need a
 * network's size and not its translations. model_folder builds each combination of weights and
 * ending on first request and returns the same path afterwards. Behind it, write_model fills a
 * ModelWriter, which holds the variables in memory until write puts them into model.bin, and adds
 * the configuration and the vocabulary. The order matters: the embeddings must be stored before a
 * row of them is read back for the decoder's positions, and write comes last.
 */
#include "bridges/ct2_base_model.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace ct2_base_model {

const std::string kSpm = PELKO_CT2_FIXTURES "/spm.model";

namespace {

constexpr uint32_t kLayers = 6, kWidth = 512, kFfn = 2048, kHeads = 8, kVocabulary = 32000, kPositions = 512;

// One variable as it goes into the file. An empty shape means a scalar; otherwise the byte count
// must equal the product of the dimensions times the element size, which nothing here checks.
struct Stored {
  std::string name;
  std::vector<uint32_t> shape;
  uint8_t type;  // 0 float32, 1 int8, 2 int16
  std::string bytes;
};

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
    // Whole numbers spread evenly over -127 to 127 have a standard deviation of about 73, so this
    // divisor brings it to 1/√cols. For 512 columns the scale is about 1652 and the largest value
    // about 0.077.
    const float scale = 73.0f * std::sqrt(static_cast<float>(cols));
    // Both kinds draw the same numbers and divide by the same scale, so the float32 model holds
    // the values the int8 model stands for, without a scale variable.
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
  // One row of a weight written before, with the values the engine reads from it.
  std::vector<float> row(const std::string& name, uint32_t index) const {
    const Stored& weight = find(name);
    const uint32_t cols = weight.shape[1];
    std::vector<float> values(cols);
    if (weight.type == 0) {
      std::memcpy(values.data(), weight.bytes.data() + static_cast<size_t>(index) * cols * 4, cols * 4);
      return values;
    }
    float scale = 0;
    std::memcpy(&scale, find(name + "_scale").bytes.data() + static_cast<size_t>(index) * 4, 4);
    // The bytes are kept as plain char, whose sign depends on the platform; the cast restores
    // negative weights before the division.
    for (uint32_t c = 0; c < cols; ++c)
      values[c] = static_cast<int8_t>(weight.bytes[static_cast<size_t>(index) * cols + c]) / scale;
    return values;
  }
  void norm(const std::string& scope) {
    floats(scope + "/gamma", {kWidth}, std::vector<float>(kWidth, 1.0f));
    floats(scope + "/beta", {kWidth}, std::vector<float>(kWidth, 0.0f));
  }

  // The variable count precedes the variables, so everything must have been added by now. Numbers
  // are written in the machine's own byte order, and the aliases follow the last variable.
  void write(const std::string& path, const std::vector<std::pair<std::string, std::string>>& aliases) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto text = [&](const std::string& s) {
      // The length counts the closing zero byte, which c_str supplies: "TransformerSpec" has 15
      // letters and is written as 16 bytes. Two bytes of length limit a name to 65534 characters.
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
  // The name must have been added before, as the search result is used without a check for the
  // end.
  const Stored& find(const std::string& name) const {
    return *std::find_if(stored_.begin(), stored_.end(), [&](const Stored& v) { return v.name == name; });
  }
  void add(const std::string& name, std::vector<uint32_t> shape, uint8_t type, const void* data, size_t size) {
    stored_.push_back({name, std::move(shape), type, std::string(static_cast<const char*>(data), size)});
  }

  Weights weights_;
  // A fixed seed makes the weights repeat from run to run, provided the calls to weight keep their
  // order; a call put in between changes all weights after it.
  std::mt19937 random_{11};
  std::vector<Stored> stored_;
};

std::vector<float> position_table() {
  std::vector<float> table(static_cast<size_t>(kPositions) * kWidth);
  for (uint32_t p = 0; p < kPositions; ++p)
    for (uint32_t k = 0; k < kWidth / 2; ++k) {
      // The 2.0 keeps the exponent out of integer division, which would make it 0 for every k. At
      // k = 128 it is 0.5, so the position is divided by 100.
      const double angle = p / std::pow(10000.0, 2.0 * k / kWidth);
      table[p * kWidth + k] = static_cast<float>(std::sin(angle));
      table[p * kWidth + kWidth / 2 + k] = static_cast<float>(std::cos(angle));
    }
  return table;
}

// The position table with the rows from the sentence's length on pointing far along the end
// token's embedding: in pre-norm layers the position reaches the decoder's last norm almost
// unchanged, so there the end token outscores every other by far.
std::vector<float> ending_position_table(const std::vector<float>& end_token) {
  std::vector<float> table = position_table();
  // Rows before the sentence's length stay plain. After it, an embedding component of 0.05 adds
  // 500, against a sine or cosine of at most 1, so the end token's direction dominates.
  for (uint32_t p = kSentenceTokens; p < kPositions; ++p)
    for (uint32_t k = 0; k < kWidth; ++k) table[p * kWidth + k] += 1e4f * end_token[k];
  return table;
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
  // Empty until the model is written. The map builds this object in place and hands out
  // references; a copy would delete the folder as soon as the copy is destroyed.
  std::string path;
  ~TemporaryFolder() {
    if (!path.empty()) std::filesystem::remove_all(path);
  }
};

std::string write_model(Weights weights, Ending ending) {
  const std::string kind = std::string(weights == Weights::Int8 ? "int8" : "float32") +
                           (ending == Ending::AfterSentence ? "_ending" : "");
  const std::string path =
      std::filesystem::temp_directory_path() / ("pelko_ct2_bench_" + std::to_string(getpid()) + "_" + kind);
  std::filesystem::create_directories(path);
  {
    ModelWriter w(weights);
    const bool pre_norm = ending == Ending::AfterSentence;
    for (const std::string scope : {"encoder", "decoder"}) {
      w.scalar_int8(scope + "/activation", 0);
      w.scalar_int16(scope + "/num_heads", kHeads);
      w.scalar_int8(scope + "/pre_norm", pre_norm ? 1 : 0);
      w.scalar_int8(scope + "/scale_embeddings", 1);
      for (uint32_t i = 0; i < kLayers; ++i) {
        const std::string layer = scope + "/layer_" + std::to_string(i);
        w.norm(layer + "/self_attention/layer_norm");
        // Self-attention makes queries, keys and values in one step, hence three widths of rows.
        // The decoder's attention to the encoder below splits them: one width for queries, two for
        // keys and values.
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
      if (pre_norm) w.norm(scope + "/layer_norm");
    }
    w.weight("decoder/embeddings/weight", kVocabulary, kWidth);
    w.scalar_int8("decoder/start_from_zero_embedding", 1);
    w.floats("decoder/projection/bias", {kVocabulary}, std::vector<float>(kVocabulary, 0.0f));
    const std::vector<float> positions = position_table();
    w.floats("encoder/position_encodings/encodings", {kPositions, kWidth}, positions);
    // The end token is the vocabulary's first.
    w.floats("decoder/position_encodings/encodings", {kPositions, kWidth},
             pre_norm ? ending_position_table(w.row("decoder/embeddings/weight", 0)) : positions);
    // The embeddings are stored once and serve as encoder input and output projection too. The
    // ending depends on this: a state pointing along the end token's embedding scores highest only
    // because the projection has the same rows.
    w.write(path + "/model.bin", {{"decoder/projection/weight", "decoder/embeddings/weight"},
                                  {"encoder/embeddings_0/weight", "decoder/embeddings/weight"}});
  }
  std::ofstream(path + "/config.json")
      << R"({"add_source_bos": false, "add_source_eos": false, "bos_token": "<s>", "decoder_start_token": "<s>",
            "eos_token": "</s>", "layer_norm_epsilon": null, "multi_query_attention": false, "unk_token": "<unk>"})";
  write_vocabulary(path + "/shared_vocabulary.json");
  return path;
}

}  // namespace

const std::vector<std::string>& vocabulary() {
  static const std::vector<std::string> tokens = [] {
    std::ifstream pieces(PELKO_CT2_FIXTURES "/spm.vocab");
    std::vector<std::string> out = {"</s>", "<unk>"};
    for (std::string line; std::getline(pieces, line);) {
      const std::string piece = line.substr(0, line.find('\t'));
      // These three are skipped because the list already opens with the end and unknown tokens,
      // and a second copy would shift the ids. Fillers then bring the list to the embedding's row
      // count, each named by its index, such as t31999.
      if (piece != "<unk>" && piece != "<s>" && piece != "</s>") out.push_back(piece);
    }
    while (out.size() < kVocabulary) out.push_back(std::string("t").append(std::to_string(out.size())));
    return out;
  }();
  return tokens;
}

// Each model is written the first time a benchmark asks for it.
const std::string& model_folder(Weights weights, Ending ending) {
  static std::map<std::pair<Weights, Ending>, TemporaryFolder> folders;
  TemporaryFolder& folder = folders[{weights, ending}];
  // The path is set only after write_model returns, so if it throws, the entry stays empty and the
  // next request writes the model again.
  if (folder.path.empty()) folder.path = write_model(weights, ending);
  return folder.path;
}

}  // namespace ct2_base_model
