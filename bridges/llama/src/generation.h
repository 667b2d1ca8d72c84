#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "handle.h"

namespace pelko::llama {

struct Sampling {
  int32_t max_new_tokens;
  int32_t top_k;
  float temperature;
  uint32_t seed;
  float repeat_penalty;
  int32_t repeat_window;
};

// Generates an answer to the prompt, recording the token count and seconds in the handle; no
// answer (with the last error set) on failure.
std::optional<std::string> generate(llb_handle& handle, const std::string& prompt,
                                    const Sampling& sampling);

}  // namespace pelko::llama
