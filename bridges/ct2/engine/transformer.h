#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "layers.h"
#include "model_file.h"
#include "thread_pool.h"

namespace pelko::ct2 {

// The encoder output as the decoder layers read it: per decoder layer the cross-attention keys
// and values, [source length, d] each.
struct EncoderMemory {
  size_t length = 0;
  std::vector<std::vector<float>> keys;
  std::vector<std::vector<float>> values;
};

// One hypothesis's cached self-attention keys and values: per decoder layer, [steps, d].
struct DecoderCache {
  std::vector<std::vector<float>> keys;
  std::vector<std::vector<float>> values;
};

// A Transformer encoder-decoder (post- or pre-norm); its linear layers in float32 or int8.
class Transformer {
 public:
  // Throws std::runtime_error on missing or inconsistent variables.
  static std::unique_ptr<Transformer> load(const ModelFile& model, float layer_norm_epsilon, Compute compute = {});

  size_t vocabulary_size() const { return vocabulary_size_; }
  EncoderMemory encode(const std::vector<int>& ids) const;
  // Decodes position `step` for each row: tokens[i] extends caches[i]. Writes the logits,
  // [rows, vocabulary size]. At step 0 the input embedding is zero when the model says so.
  void decode_step(const EncoderMemory& memory, const std::vector<int>& tokens, size_t step,
                   std::vector<DecoderCache>& caches, std::vector<float>& logits) const;
  DecoderCache empty_cache() const;
  // The threads the model computes on, for work on the logits of a step's rows.
  ThreadPool& pool() const { return *pool_; }

 private:
  struct EncoderLayer {
    LayerNorm attention_norm, ffn_norm;
    Linear qkv, attention_out, ffn_in, ffn_out;
  };
  struct DecoderLayer {
    LayerNorm self_norm, cross_norm, ffn_norm;
    Linear qkv, self_out, cross_query, cross_kv, cross_out, ffn_in, ffn_out;
  };
  // The token table as float32, or as int8 rows dequantised when gathered.
  struct Embeddings {
    std::shared_ptr<const Matrix> table;
    std::shared_ptr<const Matrix> positions;
    float scale = 1;
  };

  // row(0) … row(rows − 1), each attending over `length` keys: on the model's threads when there
  // is enough of it.
  void attend_rows(size_t rows, size_t length, const std::function<void(size_t)>& row) const;
  // A product whose outputs are groups of d columns, each group in heads, and attention on its
  // result, in one hand-off to the threads: a part computes one head's columns of every group
  // for all rows, then attend(row, head, scratch) for every row.
  void project_and_attend(const Linear& product, const float* input, size_t rows, float* y,
                          const std::function<void(size_t row, size_t head, std::vector<float>& scratch)>& attend)
      const;
  void embed(const Embeddings& embeddings, const std::vector<int>& ids, size_t first_position, bool zero_first,
             std::vector<float>& x) const;
  void feed_forward(const LayerNorm& norm, const Linear& in, const Linear& out, std::vector<float>& x,
                    size_t rows) const;
  void residual(const LayerNorm& norm, std::vector<float>& x, const std::vector<float>& sublayer_out) const;

  size_t d_ = 0;
  AttentionShape shape_{};
  bool pre_norm_ = false;
  bool zero_start_ = false;
  Activation activation_ = Activation::Relu;
  size_t vocabulary_size_ = 0;
  Embeddings encoder_embeddings_, decoder_embeddings_;
  std::vector<EncoderLayer> encoder_;
  std::vector<DecoderLayer> decoder_;
  LayerNorm encoder_norm_, decoder_norm_;
  Linear projection_;
  std::unique_ptr<ThreadPool> pool_;  // shares out the products and the attention of every call
};

}  // namespace pelko::ct2
