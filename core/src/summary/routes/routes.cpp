/*
 * Holds the fixed tables of language routes and chunk strategies and answers questions from them.
 * The route rows are built once as JSON from a list of language pairs, and summary_route searches
 * those rows to give either a trimmed route or a refusal. A row refers to its strategy only by id,
 * so the id written in route_row has to match an entry in chunk_strategies for a later
 * chunk_strategy_named to find it. Both tables are constant after their first use, so references
 * and pointers into them stay valid between calls.
 */
#include "summary/routes/routes.h"

#include <algorithm>
#include <array>

namespace pelko::summary {
namespace {

using json::Value;

constexpr std::string_view route_model_id = "qwen3.5-4b-q6_k";
// The digest of the artefact the routes were measured with.
constexpr std::string_view measured_artifact_checksum =
    "sha256:0c63c3ab07e78adbbeb53b1b49a4c8dec0e1a322ac954f5aea0b62a44a02fc70";

struct RoutePair {
  std::string_view transcript;
  std::string_view output;
  std::uint64_t duration_bucket_minutes;
};

// One row for each combination of the three languages. The search stops at the first match, so a
// second row for the same pair would not be reached.
constexpr std::array<RoutePair, 9> route_pairs = {{
    {"en", "en", 15}, {"en", "ru", 15}, {"en", "uk", 15},
    {"ru", "en", 15}, {"ru", "ru", 15}, {"ru", "uk", 15},
    {"uk", "en", 60}, {"uk", "ru", 15}, {"uk", "uk", 15},
}};

Value measurement(std::string_view checksum, bool passed) {
  return {{"artifactChecksum", checksum}, {"measuredAt", 0.0}, {"passed", passed}};
}

// The id joins both languages: uk to en gives "qwen-eight-k-v2-uk-en". The explicit std::string
// conversions are there because a string literal or std::string does not join to a string_view
// with + before C++26.
Value route_row(const RoutePair& pair) {
  return {{"id", "qwen-eight-k-v2-" + std::string(pair.transcript) + "-" + std::string(pair.output)},
          {"backend", "qwen"},
          {"modelId", route_model_id},
          {"revision", "n/a"},
          {"checksum", "n/a"},
          {"contextSize", 8192},
          {"promptVersion", "facts-v5"},
          {"pipelineVersion", "meeting-summary-windows-v2"},
          {"schemaVersion", 1},
          {"chunkStrategyID", "eight-k-v2"},
          {"transcriptLocale", pair.transcript},
          {"outputLocale", pair.output},
          {"durationBucketMinutes", pair.duration_bucket_minutes},
          {"preset", "standard"},
          {"quality", measurement(measured_artifact_checksum, true)},
          {"concurrency", measurement("not-measured", false)}};
}

}  // namespace

// The values follow the field order of ChunkStrategy, so reordering its fields would silently
// shift the budgets. Only the last row has one-pass numbers.
const std::vector<ChunkStrategy>& chunk_strategies() {
  static const std::vector<ChunkStrategy> table = {
      {"four-k-v1", 1800, 2500, 200, 900, std::nullopt, std::nullopt},
      {"eight-k-v2", 4000, 5000, 300, 2500, std::nullopt, std::nullopt},
      {"thirty-two-k-v2", 18000, 22000, 500, 8000, 8000, 32000},
  };
  return table;
}

// The pointer refers to the static table, so the caller must not free it.
const ChunkStrategy* chunk_strategy_named(std::string_view id) {
  for (const auto& strategy : chunk_strategies()) {
    if (strategy.id == id) return &strategy;
  }
  return nullptr;
}

Value chunk_strategy_to_json(const ChunkStrategy& strategy) {
  // An absent budget is written as null, so the object has the same keys for each strategy.
  const auto or_null = [](const std::optional<std::uint64_t>& value) { return value ? Value(*value) : Value(nullptr); };
  return {{"id", strategy.id},
          {"targetTokens", strategy.target_tokens},
          {"hardTokens", strategy.hard_tokens},
          {"overlapTokens", strategy.overlap_tokens},
          {"outputReserveTokens", strategy.output_reserve_tokens},
          {"oneShotOutputReserveTokens", or_null(strategy.one_shot_output_reserve_tokens)},
          {"oneShotContextTokens", or_null(strategy.one_shot_context_tokens)}};
}

const Value& summary_routes() {
  static const Value table = [] {
    Value rows = Value::array();
    for (const auto& pair : route_pairs) rows.push_back(route_row(pair));
    return rows;
  }();
  return table;
}

Value summary_route(std::string_view source_language, std::string_view output_language,
                    const std::optional<std::vector<std::string>>& installed) {
  // The two languages are compared exactly, so "en-US" does not match "en" and ends in
  // noRouteForLocalePair.
  for (const auto& row : summary_routes()) {
    if (row["transcriptLocale"].get_ref<const std::string&>() != source_language ||
        row["outputLocale"].get_ref<const std::string&>() != output_language) {
      continue;
    }
    const auto& model = row["modelId"].get_ref<const std::string&>();
    // Without a list there is no check; with an empty one, each known pair is refused. The refusal
    // still names the model, so the caller can tell which one is needed.
    if (installed && std::find(installed->begin(), installed->end(), model) == installed->end()) {
      return {{"modelId", model}, {"refusal", "modelNotInstalled"}};
    }
    // Some keys change name on the way out: contextSize becomes contextTokens, and the two passed
    // flags become jointUseMeasured and qualityMeasured.
    return {{"backend", row["backend"]},
            {"chunkStrategyID", row["chunkStrategyID"]},
            {"contextTokens", row["contextSize"]},
            {"jointUseMeasured", row["concurrency"]["passed"]},
            {"modelId", model},
            {"preset", row["preset"]},
            {"promptVersion", row["promptVersion"]},
            {"qualityMeasured", row["quality"]["passed"]}};
  }
  return {{"refusal", "noRouteForLocalePair"}};
}

bool fits_one_shot(std::int64_t input_tokens, std::int64_t prompt_tokens,
                   std::optional<std::int64_t> output_reserve_tokens, std::optional<std::int64_t> context_tokens) {
  if (!output_reserve_tokens || !context_tokens) return false;
  // Three 64-bit values can exceed the 64-bit range, so the sum is widened first. With a reserve
  // of 8000 and a context of 32000, 20000 input and 4000 prompt tokens need exactly 32000 and fit;
  // one more does not.
  const __int128 needed = static_cast<__int128>(input_tokens) + prompt_tokens + *output_reserve_tokens;
  return static_cast<__int128>(*context_tokens) >= needed;
}

std::string extraction_chunk_strategy(std::string_view preset, std::string_view route_strategy) {
  const bool prose = preset == "essay" || preset == "topicChapters" || preset == "followUpEmail";
  // Any preset outside the three prose names counts here, including an unknown one. "standard" on
  // "eight-k-v2" gives "four-k-v1", while "essay" keeps "eight-k-v2".
  if (route_strategy == "eight-k-v2" && !prose) return "four-k-v1";
  return std::string(route_strategy);
}

}  // namespace pelko::summary
