/*
 * Exposes the term judge through C functions. The manifest and the limits are constants, while the
 * prompt and the verdict depend on the request: a caller builds the question with one, puts it to
 * the model itself, and passes the model's answer to the other.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "terms/term_judge_model/judge.h"

namespace pelko::term_judge_model {
namespace {

using json::Keys;
using json::Value;

Value prompt_answer(const Keys& keys) {
  const auto word = keys.required<json::Text>("word");
  const auto term = keys.required<json::Text>("term");
  const auto phrase = keys.required<json::Text>("phrase");
  auto prompt = judge_prompt(word, term, phrase);
  return {{"instruction", std::move(prompt.instruction)}, {"question", std::move(prompt.question)}};
}

Value verdict_answer(const Keys& keys) { return {{"agrees", judge_agrees(keys.required<json::Text>("answer"))}}; }

}  // namespace
}  // namespace pelko::term_judge_model

extern "C" {

// The request is ignored, since the manifest takes no input; the same holds for the limits.
char* pelko_term_judge_model_manifest(const char*) {
  return pelko::json::answer_constant(pelko::term_judge_model::model_manifest);
}

char* pelko_term_judge_limits(const char*) {
  return pelko::json::answer_constant(pelko::term_judge_model::judge_limits);
}

char* pelko_term_judge_prompt(const char* request) {
  return pelko::json::answer_keys(request, pelko::term_judge_model::prompt_answer);
}

char* pelko_term_judge_verdict(const char* request) {
  return pelko::json::answer_keys(request, pelko::term_judge_model::verdict_answer);
}

}
