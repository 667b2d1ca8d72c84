#pragma once

#include <string>

#include "llama.h"

namespace pelko::llama {

// The system-and-user prompt in the model's own chat template (ChatML when it stores none),
// with the assistant's turn opened; the plain "system\n\nuser\n" when the engine cannot apply
// the template. A closed thinking block ends it when asked.
std::string build_chat_prompt(const llama_model* model, const std::string& system_text,
                              const std::string& user_text, bool closed_thinking);

}  // namespace pelko::llama
