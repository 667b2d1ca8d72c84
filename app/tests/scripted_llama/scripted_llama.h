#pragma once

#include <stdint.h>

// The control entry of the scripted language-model bridge.
extern "C" {
// The answer to one prompt (the whole text the model would read): a text the bridge copies, or null
// for a generation that fails.
typedef const char* (*pelko_scripted_answer)(void* context, const char* prompt, int32_t max_new_tokens);
// Every later generation asks `answer` with `context`; null makes every generation fail.
__attribute__((visibility("default"))) void pelko_scripted_llama_set(pelko_scripted_answer answer, void* context);
}
