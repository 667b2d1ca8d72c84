#pragma once

#include <cstdint>

#include "llama.h"

// One loaded model with its context, and the figures of its last generation.
struct llb_handle {
  llama_model* model = nullptr;
  llama_context* context = nullptr;
  const llama_vocab* vocabulary = nullptr;
  int32_t context_size = 0;
  int32_t last_tokens = 0;
  double last_seconds = 0;
};
