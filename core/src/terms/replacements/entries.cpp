#include "json/entry.h"
#include "pelko_core.h"
#include "terms/replacements/rules.h"

namespace pelko::replacements {
namespace {

using json::Keys;
using json::Value;

Value apply_answer(const Keys& keys) {
  const auto request = read_replacement_request(keys);
  return {{"corrected", apply_replacement_rules(request.rules, request.text)}};
}

}  // namespace
}  // namespace pelko::replacements

extern "C" {

char* pelko_replacements_apply(const char* request) {
  return pelko::json::answer_keys(request, pelko::replacements::apply_answer);
}

}
