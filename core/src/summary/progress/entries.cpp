/*
 * Answers which progress stages to show, the state of each and how far the work has come. The
 * request's flags choose the shown stages, its step is mapped to a stage, and that stage to a row;
 * rows before it are done and rows after it pending.
 */
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::summary {
namespace {

using json::Keys;
using json::Value;

// The order is the rank: progress_stage_index compares ranks, and the shown stages are pushed in
// the same order.
constexpr std::array<std::string_view, 6> stages = {"reading", "classifying", "ranking",
                                                    "enriching", "composing", "rendering"};
// Progress inside a chunk stops short of its end until the chunk is merged.
constexpr double max_chunk_progress = 0.97;

// The rank of a stage, or none.
std::optional<std::size_t> stage_rank(std::string_view stage) {
  const auto found = std::find(stages.begin(), stages.end(), stage);
  if (found == stages.end()) return std::nullopt;
  return static_cast<std::size_t>(found - stages.begin());
}

// Extracting and merging are two steps of one shown stage. "reading" is the stage's name and not a
// step, so it gives none, as does an unknown text.
std::optional<std::string_view> progress_stage_name(std::string_view phase) {
  if (phase == "extracting" || phase == "merging") return "reading";
  if (phase == "reading" || !stage_rank(phase)) return std::nullopt;
  return phase;
}

std::size_t progress_stage_index(const std::vector<std::string_view>& shown, std::string_view stage) {
  if (const auto found = std::find(shown.begin(), shown.end(), stage); found != shown.end()) {
    return static_cast<std::size_t>(found - shown.begin());
  }
  // The dereference relies on the stage being in the table, which progress_stage_name ensures for
  // the caller below.
  const std::size_t rank = *stage_rank(stage);
  // A hidden stage falls back to the nearest shown one before it: with reading, composing and
  // rendering shown, "ranking" gives 0, the reading row. Testing before the decrement keeps the
  // unsigned index in range inside the body.
  for (std::size_t i = shown.size(); i-- > 0;) {
    if (*stage_rank(shown[i]) < rank) return i;
  }
  return 0;
}

Value progress_stage_rows(const std::vector<std::string_view>& shown, std::optional<std::size_t> current) {
  Value rows = Value::array();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const char* state = !current || i > *current ? "pending" : i == *current ? "active" : "done";
    rows.push_back({{"stage", shown[i]}, {"state", state}});
  }
  return rows;
}

Value stages_answer(const Keys& keys) {
  const auto passes = keys.lenient<json::Signed>("passes", 1);
  const bool reuses_facts = keys.lenient<json::Truth>("reusesFacts", false);
  std::vector<std::string_view> shown;
  if (!reuses_facts) {
    shown.push_back("reading");
    if (keys.lenient<json::Truth>("classifies", false)) shown.push_back("classifying");
    if (keys.lenient<json::Truth>("ranks", false)) shown.push_back("ranking");
    if (keys.lenient<json::Truth>("enriches", false)) shown.push_back("enriching");
  }
  if (passes == 2) shown.push_back("composing");
  shown.push_back("rendering");

  const auto phase = keys.lenient<json::Text>("step", "");
  const auto stage = progress_stage_name(phase);
  if (!stage) {
    return {{"overall", 0.0}, {"rows", progress_stage_rows(shown, std::nullopt)}, {"stageFraction", nullptr},
            {"stages", shown}};
  }
  const double processed = static_cast<double>(keys.lenient<json::Signed>("processed", 0));
  const double total = static_cast<double>(keys.lenient<json::Signed>("total", 0));
  const double chunk = std::clamp(keys.lenient<json::Number>("chunkProgress", 0), 0.0, max_chunk_progress);
  double overall = 0;
  // processed counts the current chunk too, hence the minus one: chunk 2 of 4 at 0.5 gives (0.5 +
  // 2 - 1) / 4 = 0.375. Merging starts from the chunk's middle, so the same numbers give 0.4375. A
  // total of zero skips the division.
  if (phase == "extracting") overall = total > 0 ? (chunk + processed - 1) / total : 0;
  else if (phase == "merging") overall = total > 0 ? (0.5 * chunk + processed - 0.5) / total : 0;
  else if (phase == "classifying") overall = 0.9;
  else if (phase == "ranking") overall = 0.91;
  else if (phase == "enriching") overall = 0.93;
  else if (phase == "composing") overall = 0.95;
  else overall = 1;

  const std::size_t current = progress_stage_index(shown, *stage);
  Value fraction = nullptr;
  // When a later hidden stage has fallen back to the reading row, reading itself is over and its
  // fraction is full.
  if (shown[current] == "reading") fraction = *stage == "reading" ? std::clamp(overall, 0.0, 1.0) : 1.0;
  if (shown[current] == "rendering") fraction = 1.0;
  return {{"overall", overall}, {"rows", progress_stage_rows(shown, current)}, {"stageFraction", fraction},
          {"stages", shown}};
}

}  // namespace
}  // namespace pelko::summary

extern "C" char* pelko_summary_progress_stages(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::stages_answer);
}
