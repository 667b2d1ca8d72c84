/*
 * Answers the JSON requests around restyling: which route a language takes, which instruction
 * applies, and whether the styled or the plain text wins. The "instructionLanguage" of the route
 * answer is a language that the instruction request accepts. Requests that cannot be served are
 * refused by throwing json::Refused inside the answer function.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "terms/styled_selection/style.h"
#include "terms/styled_selection/templates.h"

namespace pelko::styled_selection {
namespace {

using json::Keys;
using json::Value;

Value instruction_answer(const Keys& keys) {
  const auto language = keys.required<json::Text>("language");
  const auto tone = keys.required<json::Text>("tone");
  const auto flavor = keys.required<json::Text>("flavor");
  auto instruction = style_instruction(language, tone, flavor);
  // Without a template for the language and tone there is no default; the request is refused.
  if (!instruction) throw json::Refused{};
  return {{"text", std::move(*instruction)}};
}

Value route_answer(const Keys& keys) {
  const auto language = keys.required<json::Text>("language");
  // An empty language would otherwise fall through to the pivot answer below.
  if (language.empty()) throw json::Refused{};
  if (has_instructions(language)) return {{"instructionLanguage", language}, {"route", "direct"}};
  // "pivot" is present only on this route. For example "de" gives the route "pivot" with "en" in
  // both other keys, while "ru" gives "direct" with its own code.
  return {{"instructionLanguage", "en"}, {"pivot", "en"}, {"route", "pivot"}};
}

Value prompt_instruction_answer() { return {{"text", prompt_instruction()}}; }

Value selection_choice_answer(const Keys& keys) {
  const auto styled = keys.required<json::Unsigned>("styledLength");
  const auto expected = keys.required<json::Unsigned>("expectedLength");
  return {{"choice", prefers_styled(styled, expected) ? "styled" : "plain"}};
}

}  // namespace
}  // namespace pelko::styled_selection

extern "C" {

char* pelko_style_instruction(const char* request) {
  return pelko::json::answer_keys(request, pelko::styled_selection::instruction_answer);
}

char* pelko_style_route(const char* request) {
  return pelko::json::answer_keys(request, pelko::styled_selection::route_answer);
}

// The answer is the same for every call, so the request argument is left unread.
char* pelko_prompt_instruction(const char*) {
  return pelko::json::answer_constant(pelko::styled_selection::prompt_instruction_answer);
}

char* pelko_styled_selection_choice(const char* request) {
  return pelko::json::answer_keys(request, pelko::styled_selection::selection_choice_answer);
}

}
