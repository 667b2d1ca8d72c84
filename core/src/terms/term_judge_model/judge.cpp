/*
 * Describes the model that judges doubtful term fixes, words the question put to it and interprets
 * its reply. The instruction demands a bare "да" or "нет", which is what lets judge_agrees decide
 * by the start of the answer.
 */
#include "terms/term_judge_model/judge.h"

#include "services/network_endpoints/hosts.h"
#include "terms/term_judge_model/weights.h"
#include "text/trim.h"
#include "text/unicode.h"

namespace pelko::term_judge_model {

json::Value model_manifest() {
  // folder_path ends with "/", so the file name can be appended directly to form the file's "url".
  const std::string source_url =
      "https://" + std::string(network_endpoints::content_host) + std::string(folder_path);
  const json::Value file = {{"bytes", file_bytes},
                            {"name", file_name},
                            {"sha256", file_sha256},
                            {"url", source_url + std::string(file_name)}};
  return {{"adapter", "qwen"},
          {"approximateSpeedHint", nullptr},
          {"creator", "Alibaba Cloud (Qwen Team)"},
          {"displayName", "Qwen3-1.7B"},
          {"files", json::Value::array({file})},
          {"id", "term-judge-qwen3-1.7b-v1"},
          {"intelligenceClass", "term-judge"},
          {"languages", {"ru", "uk", "en"}},
          {"license", "Apache-2.0"},
          {"originalURL", base_model_page},
          {"sourceRevision", base_model_revision},
          {"sourceURL", source_url}};
}

json::Value judge_limits() { return {{"maximumAnswerTokens", 2}, {"timeoutSeconds", 10}}; }

// The question uses the phrase first, then the word and the term, unlike the parameter order. All
// three are inserted as given.
JudgePrompt judge_prompt(std::string_view word, std::string_view term, std::string_view phrase) {
  std::string question = "Фраза: «";
  question += phrase;
  question += "»\nВ этой фразе слово «";
  question += word;
  question += "» означает ";
  question += term;
  question += " — название из мира программирования и техники? Ответь «да» или «нет».";
  return {"Ты определяешь, о чём идёт речь. Отвечай ровно одним словом: да или нет.", std::move(question)};
}

bool judge_agrees(std::string_view answer) {
  // " Да." is trimmed and lower-cased to "да." and agrees; an empty answer doesn't.
  return text::lower_case(text::trim(answer, text::is_white_space)).starts_with("да");
}

}  // namespace pelko::term_judge_model
