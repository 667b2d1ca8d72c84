/*
 * Turns a system text and a user text into the one prompt string that llb_generate_sampled passes
 * on for generation.
 */
#include "chat_prompt.h"

#include <cstdint>
#include <vector>

namespace pelko::llama {

std::string build_chat_prompt(const llama_model* model, const std::string& system_text,
                              const std::string& user_text, bool closed_thinking) {
  const char* stored = llama_model_chat_template(model, nullptr);
  const char* chat_template = stored != nullptr ? stored : "chatml";
  const llama_chat_message messages[] = {{"system", system_text.c_str()},
                                         {"user", user_text.c_str()}};
  // The size is an estimate in bytes: texts of 9 and 8 bytes give 2 * 17 + 512 = 546.
  const int32_t room =
      2 * (static_cast<int32_t>(system_text.size()) + static_cast<int32_t>(user_text.size())) + 512;
  std::vector<char> buffer(static_cast<size_t>(room), '\0');
  const int32_t length =
      llama_chat_apply_template(chat_template, messages, 2, true, buffer.data(), room);
  // A length above room means the buffer cannot hold the whole prompt, so the plain form replaces
  // it.
  std::string prompt = length > 0 && length <= room
                           ? std::string(buffer.data(), static_cast<size_t>(length))
                           : system_text + "\n\n" + user_text + "\n";
  if (closed_thinking) prompt += "<think>\n\n</think>\n\n";
  return prompt;
}

}  // namespace pelko::llama
