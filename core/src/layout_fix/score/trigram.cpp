#include "layout_fix/score/trigram.h"

#include <string>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"

namespace pelko::layout_fix {
namespace {

constexpr float never_seen_cost = 300.0f;

std::u32string without_underscores(std::u32string_view word) {
  std::u32string kept;
  for (const char32_t c : word) {
    if (c != U'_') kept += c;
  }
  return kept;
}

}  // namespace

std::optional<std::size_t> alphabet_index_of_char(const ScoreTable& table, char32_t c, bool russian) {
  if (is_apostrophe(c)) return table.letters.size() + 1;
  const std::u32string lowered = lower_chars(c);
  if (lowered.size() != 1) return std::nullopt;
  const char32_t letter = russian && lowered[0] == U'ё' ? U'е' : lowered[0];
  const auto at = table.letters.find(letter);
  if (at == std::u32string::npos) return std::nullopt;
  return at;
}

std::optional<std::vector<std::uint8_t>> trigram_scores(const ScoreTable& table, std::u32string_view word, bool russian) {
  const std::size_t boundary = table.letters.size();
  std::vector<std::size_t> symbols{boundary};
  for (const char32_t c : word) {
    const auto symbol = alphabet_index_of_char(table, c, russian);
    if (!symbol) return std::nullopt;
    symbols.push_back(*symbol);
  }
  symbols.push_back(boundary);
  std::vector<std::uint8_t> costs;
  for (std::size_t i = 0; i + 2 < symbols.size(); ++i) costs.push_back(table.cost(symbols[i], symbols[i + 1], symbols[i + 2]));
  return costs;
}

bool word_trigram_walk_ok(std::uint8_t language, std::u32string_view word) {
  return trigram_scores(score_table(language), without_underscores(word), language == ru).has_value();
}

TrigramScore word_trigram_score(std::uint8_t language, std::u32string_view word) {
  const auto costs = trigram_scores(score_table(language), without_underscores(word), language == ru);
  if (!costs) return {never_seen_cost, false, true};
  TrigramScore score;
  float sum = 0;
  for (const std::uint8_t cost : *costs) {
    score.impossible = score.impossible || cost == 255;
    sum += cost == 255 ? never_seen_cost : static_cast<float>(cost);
  }
  score.mean = sum / static_cast<float>(costs->size());
  return score;
}

}  // namespace pelko::layout_fix
