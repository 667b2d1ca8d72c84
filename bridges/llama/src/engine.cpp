/*
 * Holds the engine calls that generation and scoring share: a one-time set-up, then tokenising,
 * memory clearing and token texts for an open handle. llb_open runs the set-up before it loads a
 * model, because the backends must be there by then. An empty token list is how a tokenising
 * failure reaches the callers, which turn it into an error text.
 */
#include "engine.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

#include "ggml-backend.h"

namespace pelko::llama {
namespace {

void silent_log_callback(ggml_log_level, const char*, void*) {}

// The folder this library was loaded from, where the engine's CPU backends lie too.
std::string own_folder() {
  Dl_info info{};
  // dladdr finds the library's file from the address of a function inside it.
  if (dladdr(reinterpret_cast<void*>(&silent_log_callback), &info) == 0 || info.dli_fname == nullptr) {
    return ".";
  }
  return std::filesystem::path(info.dli_fname).parent_path().string();
}

}  // namespace

void prepare_engine() {
  // Set before the backend starts, so that its start-up messages are dropped too.
  llama_log_set(silent_log_callback, nullptr);
  static std::once_flag loaded;
  std::call_once(loaded, [] {
    llama_backend_init();
    ggml_backend_load_all_from_path(own_folder().c_str());
  });
}

std::vector<llama_token> tokenize(const llb_handle& handle, const std::string& text) {
  const auto length = static_cast<int32_t>(text.size());
  std::vector<llama_token> tokens(text.size() + 16);
  const int32_t count = llama_tokenize(handle.vocabulary, text.c_str(), length, tokens.data(),
                                       static_cast<int32_t>(tokens.size()), true, true);
  // A negative count means the buffer was too small; it becomes an empty list.
  tokens.resize(count > 0 ? static_cast<size_t>(count) : 0);
  return tokens;
}

void clear_memory(const llb_handle& handle) {
  llama_memory_clear(llama_get_memory(handle.context), true);
}

std::string piece_of(const llb_handle& handle, llama_token token) {
  char buffer[64];
  const int32_t length = llama_token_to_piece(handle.vocabulary, token, buffer, sizeof buffer, 0, true);
  return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

std::string too_long_text(size_t tokens, int32_t context_size) {
  return "промпт (" + std::to_string(tokens) + " токенов) длиннее окна (" +
         std::to_string(context_size) + ")";
}

}  // namespace pelko::llama
