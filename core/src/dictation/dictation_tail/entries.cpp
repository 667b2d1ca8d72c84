#include "dictation/dictation_tail/budget.h"
#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::dictation_tail {
namespace {

using json::Keys;
using json::Value;

Value constants_answer() {
  return {
      {"baseSeconds", base_seconds},
      {"perTokenMs", per_token_milliseconds},
      {"floorSeconds", floor_seconds},
      {"ceilingSeconds", ceiling_seconds},
  };
}

Value budget_answer(const Keys& keys) {
  // Groups take over from the text only as a non-empty list, and then every group must be a text.
  const Value* groups = keys.find("groups");
  if (groups != nullptr && groups->is_array() && !groups->empty()) {
    return {{"seconds", tail_budget_seconds(keys.required<json::TextList>("groups"))}};
  }
  return {{"seconds", tail_budget_seconds(keys.lenient<json::Text>("text", ""))}};
}

}  // namespace
}  // namespace pelko::dictation_tail

extern "C" {

char* pelko_dictation_tail_constants(const char*) {
  return pelko::json::answer_constant(pelko::dictation_tail::constants_answer);
}

char* pelko_dictation_tail_budget(const char* request) {
  return pelko::json::answer_keys(request, pelko::dictation_tail::budget_answer);
}

}
