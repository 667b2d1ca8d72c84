/*
 * Turns a JSON request with an adapter name, a system text, a user text and a thinking flag into
 * one finished prompt by way of render_prompt.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "translation/model_adapter/prompt.h"

namespace pelko::model_adapter {
namespace {

using json::Keys;
using json::Value;

Value prompt_answer(const Keys& keys) {
  const auto adapter = keys.required<json::Text>("adapter");
  const auto system = keys.required<json::Text>("system");
  const auto user = keys.required<json::Text>("user");
  const bool thinking = keys.required<json::Truth>("thinking");
  auto prompt = render_prompt(adapter, system, user, thinking);
  // An adapter name that no family bears gives no prompt, and the request is then refused rather
  // than answered with an empty text.
  if (!prompt) throw json::Refused{};
  return {{"prompt", std::move(*prompt)}};
}

}  // namespace
}  // namespace pelko::model_adapter

extern "C" char* pelko_model_adapter_prompt(const char* request) {
  return pelko::json::answer_keys(request, pelko::model_adapter::prompt_answer);
}
