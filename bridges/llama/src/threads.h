#pragma once

#include <cstdint>

namespace pelko::llama {

// The engine's thread count for generation and prompt reading: the environment variable
// PELKO_LLAMA_THREADS when it holds a positive number, else the physical cores this process may
// run on, at most 4. The short answers asked of the model gain little from more threads, and on a
// busy machine more threads spin against each other.
int32_t thread_count();

}  // namespace pelko::llama
