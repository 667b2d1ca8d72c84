// The language-model bridge: one GGUF model and one context per handle, run on the CPU.
// Failures return null and leave a Russian text in the calling thread's last error; answers are
// released with llb_free only. The engine runs on the physical cores the process may use, at most
// 4, unless the environment variable PELKO_LLAMA_THREADS names another positive count.
#pragma once

#include <stdint.h>

#define PELKO_LLAMA_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

typedef struct llb_handle llb_handle;

PELKO_LLAMA_API llb_handle* llb_open(const char* model_path, int32_t context_size);
PELKO_LLAMA_API char* llb_generate_raw(llb_handle* handle, const char* prompt, int32_t max_new_tokens,
                                       int32_t top_k, float temperature, uint32_t seed,
                                       float repeat_penalty, int32_t repeat_window);
PELKO_LLAMA_API char* llb_generate_sampled(llb_handle* handle, const char* system_text,
                                           const char* user_text, int32_t max_new_tokens,
                                           int32_t closed_thinking, int32_t top_k, float temperature,
                                           uint32_t seed, float repeat_penalty,
                                           int32_t repeat_window);
// The log-probability the model gives each candidate's tokens after the context: a JSON array
// of numbers, one per candidate of the JSON array of texts `candidates`, in their order.
PELKO_LLAMA_API char* llb_score_words(llb_handle* handle, const char* context, const char* candidates);
PELKO_LLAMA_API const char* llb_last_error(void);
PELKO_LLAMA_API double llb_last_seconds(llb_handle* handle);
PELKO_LLAMA_API int32_t llb_last_tokens(llb_handle* handle);
PELKO_LLAMA_API void llb_free(char* text);
PELKO_LLAMA_API void llb_close(llb_handle* handle);

#ifdef __cplusplus
}
#endif
