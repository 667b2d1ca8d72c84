/*
 * Exposes the cutting of a text into groups and the joining of them as two C functions that take a
 * JSON request. The groups answered by the first are what the second expects back as "parts", with
 * one "styled" entry per part in the same order.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "terms/style_groups/groups.h"

namespace pelko::style_groups {
namespace {

using json::Keys;
using json::Value;

Value groups_answer(const Keys& keys) {
  const auto text = keys.required<json::Text>("text");
  const auto budget = keys.required<json::Unsigned>("maxOutputTokens");
  // Only zero is refused here; 1 passes and leaves style_groups a budget of 0.
  if (budget == 0) throw json::Refused{};
  return {{"groups", style_groups(text, budget)}};
}

Value join_answer(const Keys& keys) {
  const auto parts = keys.required<json::TextList>("parts");
  const auto styled_values = keys.required<json::Records>("styled");
  // join_style_groups indexes styled by the position in parts without a check of its own, so
  // unequal counts have to stop here.
  if (styled_values.size() != parts.size()) throw json::Refused{};
  std::vector<std::optional<std::string>> styled;
  styled.reserve(styled_values.size());
  for (const Value& value : styled_values) {
    if (value.is_null()) {
      // A null entry becomes an empty optional, which makes the join keep that part as it was.
      styled.emplace_back();
    } else if (value.is_string()) {
      styled.emplace_back(value.get<std::string>());
    } else {
      throw json::Refused{};
    }
  }
  return {{"text", join_style_groups(parts, styled)}};
}

}  // namespace
}  // namespace pelko::style_groups

extern "C" {

char* pelko_style_groups(const char* request) {
  return pelko::json::answer_keys(request, pelko::style_groups::groups_answer);
}

char* pelko_style_groups_join(const char* request) {
  return pelko::json::answer_keys(request, pelko::style_groups::join_answer);
}

}
