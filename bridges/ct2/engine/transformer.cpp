/*
 * Loads a Transformer from a model file and computes its encoder and decoder passes. load fixes
 * the width, head count and layer lists, and refuses tables and products whose shapes disagree, as
 * the later methods index raw buffers by those sizes without checking again. encode runs once over
 * a whole input and leaves keys and values for each decoder layer. decode_step then takes one
 * token per row, extends that row's cache and fills the logits. Memory and caches belong to the
 * caller, who starts from empty_cache and counts steps up from 0; the weights stay constant and
 * the thread pool is shared.
 */
#include "transformer.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace pelko::ct2 {
namespace {

// Variables of attention schemes and inputs this engine does not compute: a model using them
// is refused rather than translated wrongly.
bool unsupported(const ModelFile& model) {
  // A matching name is enough to refuse the model, whatever value the variable holds, unlike the
  // flags further down, which count only when present and nonzero.
  for (const auto& name : model.names())
    if (name.find("relative_") != std::string::npos || name.find("rotary_") != std::string::npos ||
        name.find("layernorm_embedding") != std::string::npos || name.find("num_heads_kv") != std::string::npos)
      return true;
  for (const char* flag : {"decoder/alibi", "encoder/embeddings_merge", "encoder/multi_query_attention"})
    if (const Variable* variable = model.find(flag); variable != nullptr && variable->scalar() != 0) return true;
  return model.find("encoder/embeddings_1/weight") != nullptr;
}

// The encoder's attention of fewer rows times keys times width than this stays on the calling
// thread, where handing it out would cost more than it saves.
constexpr size_t kSharedAttention = 1 << 13;

// An absent variable gives the fallback, so files that lack the setting still load; any nonzero
// value counts as true.
bool flag(const ModelFile& model, const std::string& name, bool fallback) {
  const Variable* variable = model.find(name);
  return variable == nullptr ? fallback : variable->scalar() != 0;
}

// The output width comes first, then the input width. The scope only serves the error message,
// which names the layer rather than the product within it.
void check_width(const Linear& linear, size_t out, size_t in, const std::string& scope) {
  if (linear.out != out || linear.in != in) throw std::runtime_error("model.bin: " + scope + " has the wrong shape");
}

}  // namespace

// Widths come first, then heads, layers and the projection, as each check compares with values set
// before it. A failure throws, and the half-filled object is freed by its unique_ptr.
std::unique_ptr<Transformer> Transformer::load(const ModelFile& model, float epsilon, Compute compute) {
  // Has to be set before the reader is built from compute, since the reader loads the matrices
  // with these settings.
  compute.truncate = model.version() < 5;
  // A file of version 0 or 1 is accepted whatever its spec name; from version 2 on the name must
  // match.
  if (model.spec_name() != "TransformerSpec" && model.version() >= 2)
    throw std::runtime_error("model.bin: not a Transformer model (" + model.spec_name() + ")");
  if (unsupported(model)) throw std::runtime_error("model.bin: the model uses features this engine lacks");
  auto t = std::unique_ptr<Transformer>(new Transformer());
  MatrixReader reader(model, compute);

  // The first table loaded, the encoder's, sets the model width. The decoder's table and both
  // position tables must then agree with it.
  auto load_embeddings = [&](const std::string& table, const std::string& scope) {
    Embeddings e;
    e.table = reader.read(table);
    if (t->d_ == 0) t->d_ = e.table->cols;
    if (e.table->cols != t->d_) throw std::runtime_error("model.bin: " + table + " has the wrong width");
    e.positions = reader.read_floats(scope + "/position_encodings/encodings");
    if (e.positions->cols != t->d_) throw std::runtime_error("model.bin: " + scope + " positions have the wrong width");
    // The flag form multiplies by √d; a float attribute gives the factor itself.
    const Variable* scale = model.find(scope + "/scale_embeddings");
    // A missing variable counts as a set flag, so the factor is √d, about 22.6 for a width of 512.
    // A flag of 0 leaves the embeddings unscaled, while a Float32 value is used as it stands.
    if (scale == nullptr || scale->type != DataType::Float32)
      e.scale = (scale == nullptr || scale->scalar() != 0) ? std::sqrt(static_cast<float>(t->d_)) : 1.0f;
    else
      e.scale = static_cast<float>(scale->scalar());
    return e;
  };
  t->encoder_embeddings_ = load_embeddings("encoder/embeddings_0/weight", "encoder");
  t->decoder_embeddings_ = load_embeddings("decoder/embeddings/weight", "decoder");
  const size_t d = t->d_;

  const double stored_heads = model.get("encoder/num_heads").scalar();
  // Written as a negated range so that a NaN is refused too. The range is tested first, which
  // keeps the cast valid and the divisor of the last test above zero.
  if (!(stored_heads >= 1 && stored_heads <= static_cast<double>(d)) ||
      model.get("decoder/num_heads").scalar() != stored_heads || d % static_cast<size_t>(stored_heads) != 0)
    throw std::runtime_error("model.bin: the number of heads does not divide the model width");
  const auto heads = static_cast<size_t>(stored_heads);
  // With a width of 512 and 8 heads this gives 8, 64 and 1/√64 = 0.125.
  t->shape_ = {heads, d / heads, 1.0f / std::sqrt(static_cast<float>(d / heads))};
  t->pre_norm_ = flag(model, "encoder/pre_norm", false);
  t->zero_start_ = flag(model, "decoder/start_from_zero_embedding", false);
  const double activation = model.get("encoder/activation").scalar();
  // NaN, fractions and values outside 0 to 4 are refused here, before the cast to the enum.
  if (!(activation >= 0 && activation <= 4) || activation != std::floor(activation))
    throw std::runtime_error("model.bin: unknown activation");
  t->activation_ = static_cast<Activation>(static_cast<int>(activation));

  // The file is probed for layers 0, 1, 2 and so on until a first weight is missing. That ends the
  // list, so a layer stored after a gap is not loaded.
  for (size_t i = 0;; ++i) {
    const std::string scope = "encoder/layer_" + std::to_string(i);
    if (model.find(scope + "/self_attention/linear_0/weight") == nullptr) break;
    EncoderLayer layer{LayerNorm::load(model, scope + "/self_attention/layer_norm", epsilon),
                       LayerNorm::load(model, scope + "/ffn/layer_norm", epsilon),
                       Linear::load(reader, scope + "/self_attention/linear_0"),
                       Linear::load(reader, scope + "/self_attention/linear_1"),
                       Linear::load(reader, scope + "/ffn/linear_0"),
                       Linear::load(reader, scope + "/ffn/linear_1")};
    // One product yields query, key and value side by side, hence three times the width.
    check_width(layer.qkv, 3 * d, d, scope);
    check_width(layer.attention_out, d, d, scope);
    // The hidden width may be any size, but both feed-forward products must agree on it: their
    // shapes are compared with each other and only their outer sides with d.
    check_width(layer.ffn_out, d, layer.ffn_in.out, scope);
    check_width(layer.ffn_in, layer.ffn_out.in, d, scope);
    t->encoder_.push_back(std::move(layer));
  }
  for (size_t i = 0;; ++i) {
    const std::string scope = "decoder/layer_" + std::to_string(i);
    if (model.find(scope + "/self_attention/linear_0/weight") == nullptr) break;
    DecoderLayer layer{LayerNorm::load(model, scope + "/self_attention/layer_norm", epsilon),
                       LayerNorm::load(model, scope + "/attention/layer_norm", epsilon),
                       LayerNorm::load(model, scope + "/ffn/layer_norm", epsilon),
                       Linear::load(reader, scope + "/self_attention/linear_0"),
                       Linear::load(reader, scope + "/self_attention/linear_1"),
                       Linear::load(reader, scope + "/attention/linear_0"),
                       Linear::load(reader, scope + "/attention/linear_1"),
                       Linear::load(reader, scope + "/attention/linear_2"),
                       Linear::load(reader, scope + "/ffn/linear_0"),
                       Linear::load(reader, scope + "/ffn/linear_1")};
    check_width(layer.qkv, 3 * d, d, scope);
    check_width(layer.self_out, d, d, scope);
    check_width(layer.cross_query, d, d, scope);
    // Keys and values only, in that order; the query comes from the decoder's side through
    // cross_query.
    check_width(layer.cross_kv, 2 * d, d, scope);
    check_width(layer.cross_out, d, d, scope);
    check_width(layer.ffn_out, d, layer.ffn_in.out, scope);
    check_width(layer.ffn_in, layer.ffn_out.in, d, scope);
    t->decoder_.push_back(std::move(layer));
  }
  if (t->encoder_.empty() || t->decoder_.empty()) throw std::runtime_error("model.bin: no encoder or decoder layers");
  if (t->pre_norm_) {
    t->encoder_norm_ = LayerNorm::load(model, "encoder/layer_norm", epsilon);
    t->decoder_norm_ = LayerNorm::load(model, "decoder/layer_norm", epsilon);
  }
  t->projection_ = Linear::load(reader, "decoder/projection");
  // Passing the projection's own output size leaves only its input width to be checked, as the
  // output size is what defines the vocabulary.
  check_width(t->projection_, t->projection_.out, d, "decoder/projection");
  t->vocabulary_size_ = t->projection_.out;
  if (t->vocabulary_size_ == 0) throw std::runtime_error("model.bin: the vocabulary is empty");
  // With equal sizes, any id that indexes a row of logits also has an embedding to feed into the
  // next step.
  if (t->decoder_embeddings_.table->rows != t->vocabulary_size_)
    throw std::runtime_error("model.bin: the decoder embeddings and the projection differ in size");
  // The pointers reach into the layer vectors, so they are gathered only after the last push_back,
  // which could have moved the layers.
  const std::vector<const LayerNorm*> norms = [&] {
    std::vector<const LayerNorm*> all;
    for (const auto& layer : t->encoder_) all.insert(all.end(), {&layer.attention_norm, &layer.ffn_norm});
    for (const auto& layer : t->decoder_) all.insert(all.end(), {&layer.self_norm, &layer.cross_norm, &layer.ffn_norm});
    if (t->pre_norm_) all.insert(all.end(), {&t->encoder_norm_, &t->decoder_norm_});
    return all;
  }();
  for (const LayerNorm* norm : norms)
    if (norm->gamma.size() != d) throw std::runtime_error("model.bin: a layer norm has the wrong width");
  // Created last, so that a refused model starts no threads.
  t->pool_ = std::make_unique<ThreadPool>(compute.threads);
  return t;
}

// Rows may run at once and in any order, so row must write only what belongs to its own index. At
// a width of 512, 3 rows by 3 keys make 4608 and stay on the caller, while 4 by 4 make 8192 and go
// to the pool.
void Transformer::attend_rows(size_t rows, size_t length, const std::function<void(size_t)>& row) const {
  if (rows * length * d_ < kSharedAttention) {
    for (size_t r = 0; r < rows; ++r) row(r);
    return;
  }
  pool_->run(rows, row);
}

// Each part projects one head's columns and attends with them at once, which takes one hand-off
// instead of two. While a head runs, other heads' columns of y may still be unwritten, so attend
// must read only its own.
void Transformer::project_and_attend(
    const Linear& product, const float* input, size_t rows, float* y,
    const std::function<void(size_t row, size_t head, std::vector<float>& scratch)>& attend) const {
  const Linear::Input prepared = product.prepare(input, rows);
  const size_t width = shape_.head_dim;
  pool_->run(shape_.heads, [&](size_t head) {
    // A group is one block of the width: three for qkv, one for cross_query. With width 512 and
    // head_dim 64, head 2 of qkv fills columns 128 to 191, 640 to 703 and 1152 to 1215, so no two
    // heads write the same element.
    for (size_t group = 0; group < product.out / d_; ++group)
      product.apply_columns(prepared, group * d_ + head * width, group * d_ + (head + 1) * width, y);
    // One buffer per head, reused from row to row and not shared between threads.
    std::vector<float> scratch;
    for (size_t r = 0; r < rows; ++r) attend(r, head, scratch);
  });
}

// Row r gets position first_position + r. zero_first drops the token embedding of every row in the
// call, not just the first, and leaves the position encoding alone; the ids must still be in
// range.
void Transformer::embed(const Embeddings& embeddings, const std::vector<int>& ids, size_t first_position,
                        bool zero_first, std::vector<float>& x) const {
  x.assign(ids.size() * d_, 0.0f);
  std::vector<float> position(d_);
  for (size_t r = 0; r < ids.size(); ++r) {
    const size_t p = first_position + r;
    if (p >= embeddings.positions->rows)
      throw std::runtime_error("No position encodings are defined for positions >= " +
                               std::to_string(embeddings.positions->rows));
    const Matrix& table = *embeddings.table;
    if (ids[r] < 0 || static_cast<size_t>(ids[r]) >= table.rows) throw std::runtime_error("token id out of range");
    float* row = x.data() + r * d_;
    if (!zero_first) {
      table.row(static_cast<size_t>(ids[r]), row);
      for (size_t i = 0; i < d_; ++i) row[i] *= embeddings.scale;
    }
    embeddings.positions->row(p, position.data());
    for (size_t i = 0; i < d_; ++i) row[i] += position[i];
  }
}

// With pre_norm_ the sum stays unnormalized, since the caller has normalized the layer's input and
// a final norm follows the last layer. Otherwise the sum itself is normalized here.
void Transformer::residual(const LayerNorm& norm, std::vector<float>& x, const std::vector<float>& out) const {
  for (size_t i = 0; i < x.size(); ++i) x[i] += out[i];
  if (!pre_norm_) norm.apply(x.data(), x.size() / d_);
}

void Transformer::feed_forward(const LayerNorm& norm, const Linear& in, const Linear& out, std::vector<float>& x,
                               size_t rows) const {
  // Works on a copy, because residual needs x as it was before the norm.
  std::vector<float> input = x;
  if (pre_norm_) norm.apply(input.data(), rows);
  std::vector<float> hidden(rows * in.out);
  in.apply(input.data(), rows, hidden.data(), *pool_, activation_);
  std::vector<float> result(rows * d_);
  out.apply(hidden.data(), rows, result.data(), *pool_);
  residual(norm, x, result);
}

EncoderMemory Transformer::encode(const std::vector<int>& ids) const {
  const size_t n = ids.size();
  std::vector<float> x;
  embed(encoder_embeddings_, ids, 0, false, x);
  std::vector<float> input, qkv(n * 3 * d_), context(n * d_), out(n * d_);
  for (const auto& layer : encoder_) {
    input = x;
    if (pre_norm_) layer.attention_norm.apply(input.data(), n);
    layer.qkv.apply(input.data(), n, qkv.data(), *pool_);
    // Split by rows rather than heads: each row reads the keys and values of all rows, which the
    // product above has finished, and writes only its own row of context. Keys and values stay
    // interleaved in qkv, hence the stride of 3 * d_; at width 512 the key of row 2 starts at 2 *
    // 1536 + 512 = 3584.
    attend_rows(n, n, [&](size_t r) {
      std::vector<float> scratch;
      attend(shape_, qkv.data() + r * 3 * d_, qkv.data() + d_, qkv.data() + 2 * d_, 3 * d_, n,
             context.data() + r * d_, scratch);
    });
    layer.attention_out.apply(context.data(), n, out.data(), *pool_);
    residual(layer.attention_norm, x, out);
    feed_forward(layer.ffn_norm, layer.ffn_in, layer.ffn_out, x, n);
  }
  if (pre_norm_) encoder_norm_.apply(x.data(), n);

  EncoderMemory memory;
  memory.length = n;
  std::vector<float> kv(n * 2 * d_);
  // Cross-attention keys and values depend only on the encoder's output, so they are computed here
  // once per decoder layer and reused by each decoding step.
  for (const auto& layer : decoder_) {
    layer.cross_kv.apply(x.data(), n, kv.data(), *pool_);
    std::vector<float> keys(n * d_), values(n * d_);
    for (size_t r = 0; r < n; ++r)
      for (size_t i = 0; i < d_; ++i) {
        // Unpacked to a stride of d_, the same layout as the decoder caches, so decode_step can
        // call attend_head alike for both.
        keys[r * d_ + i] = kv[r * 2 * d_ + i];
        values[r * d_ + i] = kv[r * 2 * d_ + d_ + i];
      }
    memory.keys.push_back(std::move(keys));
    memory.values.push_back(std::move(values));
  }
  return memory;
}

// One empty key and one empty value vector per decoder layer. A cache's length is its size divided
// by d_, so these count as zero steps.
DecoderCache Transformer::empty_cache() const {
  return {std::vector<std::vector<float>>(decoder_.size()), std::vector<std::vector<float>>(decoder_.size())};
}

// caches[r] belongs to tokens[r], so there must be one cache per token. step only picks the
// position encoding, while the attention length comes from the caches, so the two must advance
// together. Embedding comes first, and a bad id or position throws before any cache has grown.
void Transformer::decode_step(const EncoderMemory& memory, const std::vector<int>& tokens, size_t step,
                              std::vector<DecoderCache>& caches, std::vector<float>& logits) const {
  const size_t rows = tokens.size();
  std::vector<float> x;
  // Every row sits at the same position: its input embedding plus that position's encoding.
  x.assign(rows * d_, 0.0f);
  for (size_t r = 0; r < rows; ++r) {
    std::vector<float> row;
    // One call per token, as a single call over all of them would place row r at position step +
    // r.
    embed(decoder_embeddings_, {tokens[r]}, step, step == 0 && zero_start_, row);
    std::copy(row.begin(), row.end(), x.begin() + static_cast<std::ptrdiff_t>(r * d_));
  }
  std::vector<float> input, qkv(rows * 3 * d_), context(rows * d_), out(rows * d_), query(rows * d_);
  for (size_t l = 0; l < decoder_.size(); ++l) {
    const auto& layer = decoder_[l];
    input = x;
    if (pre_norm_) layer.self_norm.apply(input.data(), rows);
    // Each row's caches grow by this step's key and value, which each head then fills in.
    for (auto& cache : caches) {
      // Done before the heads start, since resize may move the storage that they write to at the
      // same time.
      cache.keys[l].resize(cache.keys[l].size() + d_);
      cache.values[l].resize(cache.values[l].size() + d_);
    }
    project_and_attend(layer.qkv, input.data(), rows, qkv.data(), [&](size_t r, size_t head, std::vector<float>& scratch) {
      auto& keys = caches[r].keys[l];
      auto& values = caches[r].values[l];
      // The length already includes this step: with two steps cached before, it is 3 and the new
      // entry starts at 2 * d_. Nothing later is in the cache, so no mask is needed.
      const size_t length = keys.size() / d_, offset = head * shape_.head_dim;
      const float* row = qkv.data() + r * 3 * d_;
      // Copies this head's slice only, the one part of the row sure to be projected by now.
      std::copy_n(row + d_ + offset, shape_.head_dim, keys.data() + (length - 1) * d_ + offset);
      std::copy_n(row + 2 * d_ + offset, shape_.head_dim, values.data() + (length - 1) * d_ + offset);
      attend_head(shape_, head, row, keys.data(), values.data(), d_, length, context.data() + r * d_, scratch);
    });
    layer.self_out.apply(context.data(), rows, out.data(), *pool_);
    residual(layer.self_norm, x, out);

    input = x;
    if (pre_norm_) layer.cross_norm.apply(input.data(), rows);
    // All rows attend to the same encoder memory. context can be reused, as self_out has already
    // consumed the self-attention result.
    project_and_attend(layer.cross_query, input.data(), rows, query.data(),
                       [&](size_t r, size_t head, std::vector<float>& scratch) {
                         attend_head(shape_, head, query.data() + r * d_, memory.keys[l].data(),
                                     memory.values[l].data(), d_, memory.length, context.data() + r * d_, scratch);
                       });
    layer.cross_out.apply(context.data(), rows, out.data(), *pool_);
    residual(layer.cross_norm, x, out);
    feed_forward(layer.ffn_norm, layer.ffn_in, layer.ffn_out, x, rows);
  }
  if (pre_norm_) decoder_norm_.apply(x.data(), rows);
  // Row r's scores start at r * vocabulary_size_, and no activation is passed to the projection.
  logits.resize(rows * vocabulary_size_);
  projection_.apply(x.data(), rows, logits.data(), *pool_);
}

}  // namespace pelko::ct2
