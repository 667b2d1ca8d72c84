// A stand-in for the language-model bridge whose answers a test scripts: it opens any weights, and
// each generation is the answer the test's function gives the prompt. Scoring is not scripted.
#include "scripted_llama.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "pelko_llama.h"

struct llb_handle {
  int32_t context = 0;
};

namespace {

// Guards the script and its context as a pair, so a generation never calls one test's function
// with another's context.
std::mutex scriptLock;
pelko_scripted_answer script = nullptr;
void* scriptContext = nullptr;
// Kept per thread: the reason has to be read on the thread whose call failed.
thread_local std::string lastError;

// Returns null so that a caller can record the reason and fail in one expression.
char* Refused(const char* reason) {
  lastError = reason;
  return nullptr;
}

// Allocated with malloc because llb_free hands the text to free; the size includes the closing
// zero.
char* Copied(const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(size));
  if (copy != nullptr) std::memcpy(copy, text, size);
  return copy;
}

}  // namespace

extern "C" {

void pelko_scripted_llama_set(pelko_scripted_answer answer, void* context) {
  const std::lock_guard guard(scriptLock);
  script = answer;
  scriptContext = context;
}

llb_handle* llb_open(const char* model_path, int32_t context_size) {
  if (model_path == nullptr) return reinterpret_cast<llb_handle*>(Refused("нет пути к весам"));
  return new llb_handle{context_size};
}

char* llb_generate_raw(llb_handle* handle, const char* prompt, int32_t max_new_tokens, int32_t, float, uint32_t, float,
                       int32_t) {
  if (handle == nullptr || prompt == nullptr) return Refused("нет модели или запроса");
  // Held through the script call and the copy: the script keeps ownership of its text and may
  // reuse that buffer for the next answer. Replacing the script therefore waits for a running
  // generation, and a script that calls pelko_scripted_llama_set itself would deadlock.
  const std::lock_guard guard(scriptLock);
  const char* answer = script != nullptr ? script(scriptContext, prompt, max_new_tokens) : nullptr;
  return answer != nullptr ? Copied(answer) : Refused("модель по сценарию не ответила");
}

char* llb_generate_sampled(llb_handle*, const char*, const char*, int32_t, int32_t, int32_t, float, uint32_t, float,
                           int32_t) {
  return Refused("в сценарии только llb_generate_raw");
}

char* llb_score_words(llb_handle*, const char*, const char*) { return Refused("в сценарии нет оценки слов"); }

// The pointer belongs to this thread's string and lasts until the next refusal there; a successful
// call does not clear the text.
const char* llb_last_error(void) { return lastError.c_str(); }

double llb_last_seconds(llb_handle*) { return 0; }

int32_t llb_last_tokens(llb_handle*) { return 0; }

void llb_free(char* text) { std::free(text); }

void llb_close(llb_handle* handle) { delete handle; }
}
