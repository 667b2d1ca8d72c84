#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace pelko::summary {

// The token budgets of one model size.
struct ChunkStrategy {
  std::string_view id;
  std::uint64_t target_tokens;
  std::uint64_t hard_tokens;
  std::uint64_t overlap_tokens;
  std::uint64_t output_reserve_tokens;
  std::optional<std::uint64_t> one_shot_output_reserve_tokens;
  std::optional<std::uint64_t> one_shot_context_tokens;
};

// The strategy of an identifier, matched exactly; none for any other text.
const ChunkStrategy* chunk_strategy_named(std::string_view id);
const std::vector<ChunkStrategy>& chunk_strategies();
json::Value chunk_strategy_to_json(const ChunkStrategy& strategy);

// The measured route rows, in the order in which they are searched.
const json::Value& summary_routes();

// The answer for one language pair: the route, or a refusal.
json::Value summary_route(std::string_view source_language, std::string_view output_language,
                          const std::optional<std::vector<std::string>>& installed);

// Whether the transcript and prompt fit one pass with room for the answer; false when the
// strategy has no one-pass mode. Summed without overflow.
bool fits_one_shot(std::int64_t input_tokens, std::int64_t prompt_tokens,
                   std::optional<std::int64_t> output_reserve_tokens, std::optional<std::int64_t> context_tokens);

// The strategy that fact extraction cuts by: the smaller chunks for the bullet presets on the
// eight-thousand-token routes.
std::string extraction_chunk_strategy(std::string_view preset, std::string_view route_strategy);

}  // namespace pelko::summary
