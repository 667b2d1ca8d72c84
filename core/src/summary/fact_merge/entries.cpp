/*
 * Answers a merge request: it reads an existing layer of facts with its version and a list of
 * facts to add, lets merge_facts combine them, and answers the merged facts under the next version
 * number.
 */
#include <cstdint>

#include "json/entry.h"
#include "pelko_core.h"
#include "summary/fact_merge/merge.h"

namespace pelko::summary {
namespace {

using json::Keys;
using json::Value;

Value merge_answer(const Keys& keys) {
  const auto* existing = keys.find("existing");
  if (existing == nullptr) throw json::Refused{};
  const Keys layer(*existing);
  const auto version = layer.required<json::Signed>("version");
  const auto* facts = layer.find("facts");
  const auto* adding = keys.find("adding");
  if (facts == nullptr || adding == nullptr) throw json::Refused{};
  // Both lists are read in full before any merging, so one malformed fact on either side refuses
  // the request and no partly merged layer is answered.
  auto merged = merge_facts(read_merge_facts(*facts), read_merge_facts(*adding));
  // The version is raised in wider arithmetic: the largest version has no successor to give.
  const __int128 next = static_cast<__int128>(version) + 1;
  if (next > INT64_MAX) throw json::Refused{};
  return {{"facts", write_merged_facts(merged)}, {"version", static_cast<std::int64_t>(next)}};
}

}  // namespace
}  // namespace pelko::summary

extern "C" char* pelko_summary_fact_merge_into(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::merge_answer);
}
