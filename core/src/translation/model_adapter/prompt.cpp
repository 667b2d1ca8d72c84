#include "translation/model_adapter/prompt.h"

#include <array>
#include <initializer_list>

#include "text/utf8.h"

namespace pelko::model_adapter {
namespace {

// One family's template: fixed pieces around the inserted texts, and the markers of its turns and
// roles, which inserted texts must not be able to spell.
struct Family {
  std::string_view name;
  std::string_view before_system;
  std::string_view between;  // after the system text, before the user text
  std::string_view after_user;
  std::initializer_list<std::string_view> markers;
};

constexpr std::string_view qwen_no_thinking = "<think>\n\n</think>\n\n";
constexpr std::string_view ling_no_thinking = "\n<think></think>";
constexpr std::string_view gemma4_thinking = "<|think|>\n";

const std::array<Family, 8> families = {{
    {"chatml", "<|im_start|>system\n", "<|im_end|>\n<|im_start|>user\n", "<|im_end|>\n<|im_start|>assistant\n",
     {"<|im_start|>", "<|im_end|>"}},
    {"gemma3", "<start_of_turn>user\n", "\n\n", "<end_of_turn>\n<start_of_turn>model\n",
     {"<start_of_turn>", "<end_of_turn>"}},
    {"gemma4", "<|turn>system\n", "<turn|>\n<|turn>user\n", "<turn|>\n<|turn>model\n", {"<|turn>", "<turn|>", "<|think|>"}},
    {"ling", "<role>SYSTEM</role>", "<|role_end|><role>HUMAN</role>", "<|role_end|><role>ASSISTANT</role>",
     {"<role>", "</role>", "<|role_end|>", "<think>", "</think>"}},
    {"mistral3", "[SYSTEM_PROMPT]", "[/SYSTEM_PROMPT][INST]", "[/INST]",
     {"[SYSTEM_PROMPT]", "[/SYSTEM_PROMPT]", "[INST]", "[/INST]"}},
    {"qwen", "<|im_start|>system\n", "<|im_end|>\n<|im_start|>user\n", "<|im_end|>\n<|im_start|>assistant\n",
     {"<|im_start|>", "<|im_end|>", "<think>", "</think>"}},
    {"vikhr", "<s>system\n", "</s>\n<s>user\n", "</s>\n<s>assistant\n", {"<s>", "</s>"}},
    {"yandexgpt", " Пользователь: ", "\n\n", "\n\n Ассистент:[SEP]", {"[SEP]", " Пользователь:", " Ассистент:"}},
}};

// Appends `text` with every marker broken by a word joiner after its first character: the text
// reads the same, but the model's tokeniser no longer sees a turn or role marker in it.
void append_neutralised(std::string& prompt, std::string_view text, const Family& family) {
  constexpr std::string_view word_joiner = "\u2060";
  std::size_t copied = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    for (const std::string_view marker : family.markers) {
      if (!text.substr(i).starts_with(marker)) continue;
      std::size_t after_first = i;
      text::next_code_point(text, after_first);
      prompt.append(text.substr(copied, after_first - copied)).append(word_joiner);
      copied = after_first;
      break;
    }
  }
  prompt.append(text.substr(copied));
}

}  // namespace

std::optional<std::string> render_prompt(std::string_view adapter, std::string_view system, std::string_view user,
                                         bool thinking) {
  const Family* family = nullptr;
  for (const auto& candidate : families) {
    if (candidate.name == adapter) family = &candidate;
  }
  if (family == nullptr) return std::nullopt;
  std::string prompt(family->before_system);
  if (adapter == "gemma4" && thinking) prompt.append(gemma4_thinking);
  append_neutralised(prompt, system, *family);
  prompt.append(family->between);
  append_neutralised(prompt, user, *family);
  prompt.append(family->after_user);
  if (adapter == "qwen" && !thinking) prompt.append(qwen_no_thinking);
  if (adapter == "ling" && !thinking) prompt.append(ling_no_thinking);
  return prompt;
}

}  // namespace pelko::model_adapter
