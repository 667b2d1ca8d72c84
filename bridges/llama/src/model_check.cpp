#include "model_check.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "gguf.h"

namespace pelko::llama {
namespace {

// The engine's limit on a model's blocks.
constexpr uint32_t kMaxBlocks = 512;

struct GgufFree {
  void operator()(gguf_context* context) const { gguf_free(context); }
};
using Metadata = std::unique_ptr<gguf_context, GgufFree>;

std::optional<std::string> text_value(const gguf_context* metadata, const std::string& key) {
  const int64_t at = gguf_find_key(metadata, key.c_str());
  if (at < 0 || gguf_get_kv_type(metadata, at) != GGUF_TYPE_STRING) return std::nullopt;
  return std::string(gguf_get_val_str(metadata, at));
}

// The loader reads these counts as 32-bit unsigned values only; another kind it refuses itself.
std::optional<uint32_t> count_value(const gguf_context* metadata, const std::string& key) {
  const int64_t at = gguf_find_key(metadata, key.c_str());
  if (at < 0 || gguf_get_kv_type(metadata, at) != GGUF_TYPE_UINT32) return std::nullopt;
  return gguf_get_val_u32(metadata, at);
}

// The token texts must be distinct, an empty one counting as "[EMPTY_<index>]" as the loader
// renames it. A list of another kind the loader refuses itself.
bool distinct_tokens(const gguf_context* metadata) {
  const int64_t at = gguf_find_key(metadata, "tokenizer.ggml.tokens");
  if (at < 0 || gguf_get_kv_type(metadata, at) != GGUF_TYPE_ARRAY ||
      gguf_get_arr_type(metadata, at) != GGUF_TYPE_STRING) {
    return true;
  }
  const size_t count = gguf_get_arr_n(metadata, at);
  std::unordered_set<std::string> seen;
  seen.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    std::string token = gguf_get_arr_str(metadata, at, i);
    if (token.empty()) token = "[EMPTY_" + std::to_string(i) + "]";
    if (!seen.insert(std::move(token)).second) return false;
  }
  return true;
}

bool sound_shape(const gguf_context* metadata) {
  const std::optional<std::string> architecture = text_value(metadata, "general.architecture");
  if (!architecture) return true;
  const std::optional<uint32_t> blocks = count_value(metadata, *architecture + ".block_count");
  if (blocks && (*blocks == 0 || *blocks > kMaxBlocks)) return false;
  const uint32_t experts = count_value(metadata, *architecture + ".expert_count").value_or(0);
  const uint32_t used = count_value(metadata, *architecture + ".expert_used_count").value_or(0);
  return used <= experts && (experts == 0 || used > 0);
}

}  // namespace

bool passes_loader_checks(const char* path) {
  const Metadata metadata(gguf_init_from_file(path, gguf_init_params{true, nullptr}));
  return metadata != nullptr && distinct_tokens(metadata.get()) && sound_shape(metadata.get());
}

}  // namespace pelko::llama
