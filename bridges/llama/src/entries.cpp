// The exported entries: argument checks, the last error, and answers in malloc'd memory.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "chat_prompt.h"
#include "engine.h"
#include "generation.h"
#include "handle.h"
#include "last_error.h"
#include "model_check.h"
#include "pelko_llama.h"
#include "scoring.h"
#include "threads.h"

namespace {

using pelko::llama::fail;

constexpr const char* kOutOfMemory = "не хватило памяти";

// A malloc'd copy of the answer; null with an empty last error when it cannot be allocated.
char* copy_answer(const std::string& answer) {
  // One byte more than the text, for the closing zero that memcpy takes along. The block comes
  // from malloc, so the caller must return it through llb_free and not with delete.
  auto* copy = static_cast<char*>(std::malloc(answer.size() + 1));
  if (copy == nullptr) {
    pelko::llama::last_error().clear();
    return nullptr;
  }
  std::memcpy(copy, answer.c_str(), answer.size() + 1);
  return copy;
}

// Runs a generation or scoring; what escapes it (memory running out) gives null with its own
// sentence, so that no failure leaves the last error empty.
template <typename Work>
char* answer_of(Work work) {
  // No C++ exception may cross into a C caller, so whatever the work or the copying throws ends
  // here.
  try {
    const std::optional<std::string> answer = work();
    // An empty optional means the work has already left its error text through fail, so nothing is
    // added here.
    return answer ? copy_answer(*answer) : nullptr;
  } catch (...) {
    return fail(kOutOfMemory);
  }
}

}  // namespace

extern "C" {

llb_handle* llb_open(const char* model_path, int32_t context_size) {
  // Cleared first, since a text left by an earlier call would look like a failure of this one.
  pelko::llama::last_error().clear();
  if (model_path == nullptr || model_path[0] == '\0') return fail("путь к модели пуст");
  pelko::llama::prepare_engine();
  // A context of no tokens holds no prompt; a negative size would read as an enormous one.
  if (context_size <= 0) return fail("контекст не создался");
  const auto not_opened = [&] { return fail(std::string("модель не открылась: ") + model_path); };
  // The loader ends the process on some inconsistent files instead of failing.
  if (!pelko::llama::passes_loader_checks(model_path)) return not_opened();
  auto* handle = new (std::nothrow) llb_handle{};
  if (handle == nullptr) return not_opened();
  llama_model_params model_params = llama_model_default_params();
  model_params.n_gpu_layers = 0;
  handle->model = llama_model_load_from_file(model_path, model_params);
  if (handle->model == nullptr) {
    delete handle;
    return not_opened();
  }
  llama_context_params context_params = llama_context_default_params();
  context_params.n_ctx = static_cast<uint32_t>(context_size);
  // A batch as large as the window lets generate and score_words hand over a whole prompt in one
  // llama_decode call. A smaller one would not take a long prompt that still fits the window.
  context_params.n_batch = static_cast<uint32_t>(context_size);
  context_params.n_threads = pelko::llama::thread_count();
  context_params.n_threads_batch = context_params.n_threads;
  handle->context = llama_init_from_model(handle->model, context_params);
  // The handle does not free its members by itself, so the model must be released before the
  // handle that points to it.
  if (handle->context == nullptr) {
    llama_model_free(handle->model);
    delete handle;
    return fail("контекст не создался");
  }
  // The vocabulary belongs to the model: it is valid until llama_model_free and is not released
  // separately.
  handle->vocabulary = llama_model_get_vocab(handle->model);
  handle->context_size = context_size;
  return handle;
}

char* llb_generate_raw(llb_handle* handle, const char* prompt, int32_t max_new_tokens,
                       int32_t top_k, float temperature, uint32_t seed, float repeat_penalty,
                       int32_t repeat_window) {
  pelko::llama::last_error().clear();
  // A budget of 0 has to be refused here: generate compares the budget only after it has produced
  // a token, so it would still answer with one.
  if (handle == nullptr || prompt == nullptr || max_new_tokens <= 0) {
    return fail("нет модели, текста или бюджета ответа");
  }
  return answer_of([&] {
    // The braces fill Sampling by position, so this order must follow its fields.
    return pelko::llama::generate(
        *handle, prompt, {max_new_tokens, top_k, temperature, seed, repeat_penalty, repeat_window});
  });
}

char* llb_generate_sampled(llb_handle* handle, const char* system_text, const char* user_text,
                           int32_t max_new_tokens, int32_t closed_thinking, int32_t top_k,
                           float temperature, uint32_t seed, float repeat_penalty,
                           int32_t repeat_window) {
  pelko::llama::last_error().clear();
  if (handle == nullptr || system_text == nullptr || user_text == nullptr) {
    return fail("нет модели или нет текста");
  }
  std::string prompt;
  // The prompt is built outside answer_of, so running out of memory needs its own catch here.
  try {
    prompt = pelko::llama::build_chat_prompt(handle->model, system_text, user_text, closed_thinking != 0);
  } catch (...) {
    return fail(kOutOfMemory);
  }
  // The budget is checked in there, so a budget of 0 is reported with that entry's text. The
  // prompt string outlives the call.
  return llb_generate_raw(handle, prompt.c_str(), max_new_tokens, top_k, temperature, seed,
                          repeat_penalty, repeat_window);
}

char* llb_score_words(llb_handle* handle, const char* context, const char* candidates) {
  pelko::llama::last_error().clear();
  if (handle == nullptr || context == nullptr || candidates == nullptr) {
    return fail("нет модели или нет текста");
  }
  return answer_of([&] { return pelko::llama::score_words(*handle, context, candidates); });
}

// The pointer leads into the calling thread's own string. It is not null even without an error,
// but the next entry that clears or sets the error changes the text, so a caller who needs it
// longer must copy it.
const char* llb_last_error(void) { return pelko::llama::last_error().c_str(); }

double llb_last_seconds(llb_handle* handle) { return handle != nullptr ? handle->last_seconds : 0.0; }

int32_t llb_last_tokens(llb_handle* handle) { return handle != nullptr ? handle->last_tokens : 0; }

void llb_free(char* text) { std::free(text); }

void llb_close(llb_handle* handle) {
  if (handle == nullptr) return;
  // The context works on the model, so it has to be released first.
  llama_free(handle->context);
  llama_model_free(handle->model);
  delete handle;
}

}  // extern "C"
