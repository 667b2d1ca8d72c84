/*
 * Answers a C request for the term fixes of a text, handing "terms" and "text" to plan_term_fixes
 * and writing both resulting lists as JSON.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "terms/term_improvement/plan.h"

namespace pelko::term_improvement {
namespace {

using json::Keys;
using json::Value;

Value fixes_to_json(const std::vector<TermFix>& fixes) {
  // Starting from an array makes a plan without fixes answer with an empty list.
  Value array = Value::array();
  for (const auto& fix : fixes) array.push_back({{"heard", fix.heard}, {"write", fix.write}});
  return array;
}

Value plan_answer(const Keys& keys) {
  const auto terms = keys.required<json::Records>("terms");
  const auto plan = plan_term_fixes(terms, keys.required<json::Text>("text"));
  return {{"certain", fixes_to_json(plan.certain)}, {"questions", fixes_to_json(plan.questions)}};
}

}  // namespace
}  // namespace pelko::term_improvement

extern "C" {

char* pelko_term_improvement_plan(const char* request) {
  return pelko::json::answer_keys(request, pelko::term_improvement::plan_answer);
}

}
