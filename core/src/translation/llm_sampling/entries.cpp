#include <string_view>

#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::llm_sampling {
namespace {

using json::Keys;
using json::Value;

constexpr std::string_view attempts[] = {"first", "retry"};
constexpr std::string_view answers[] = {"prose", "list"};

// A first attempt decodes greedily, with a light repetition penalty for prose only; a retry draws
// from a fixed seed so that it differs from the first attempt yet stays reproducible.
Value sampling_answer(const Keys& keys) {
  const auto attempt = keys.required("attempt", json::Enumerator{attempts});
  const auto answer = keys.required("answer", json::Enumerator{answers});
  if (attempt == "retry") {
    return {{"attempt", "retry"}, {"penaltyLastTokens", 256}, {"repeatPenalty", 1.3}, {"seed", 20260917},
            {"temperature", 1.15}, {"topK", 40}};
  }
  return {{"attempt", "first"}, {"penaltyLastTokens", 128}, {"repeatPenalty", answer == "prose" ? 1.1 : 1.0},
          {"seed", 0}, {"temperature", 0.0}, {"topK", 40}};
}

}  // namespace
}  // namespace pelko::llm_sampling

extern "C" char* pelko_llm_sampling(const char* request) {
  return pelko::json::answer_keys(request, pelko::llm_sampling::sampling_answer);
}
