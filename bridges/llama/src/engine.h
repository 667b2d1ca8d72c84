#pragma once

#include <string>
#include <vector>

#include "handle.h"

namespace pelko::llama {

// Silences the engine's logging, initialises its backend and loads the CPU backends lying
// beside this library; the first call does it, later calls return at once.
void prepare_engine();

// The prompt's tokens with the model's start tokens, special-token texts parsed; empty when the
// engine cannot tokenise it.
std::vector<llama_token> tokenize(const llb_handle& handle, const std::string& text);

// Empties the context's memory, data included.
void clear_memory(const llb_handle& handle);

// The text of one token, special tokens written out; empty when it does not fit 64 bytes.
std::string piece_of(const llb_handle& handle, llama_token token);

// "промпт (N токенов) длиннее окна (C)".
std::string too_long_text(size_t tokens, int32_t context_size);

}  // namespace pelko::llama
