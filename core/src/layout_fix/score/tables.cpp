#include "layout_fix/score/tables.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <stdexcept>

#include "layout_fix/layout_fix/key_code.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/layout_fix/text_helpers.h"
#include "layout_fix/score/embedded.h"
#include "text/code_points.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::layout_fix {
namespace {

constexpr const char* malformed_scores = "таблица сочетаний в бандле не разбирается: пересоберите её";

// One table per language, each built on first use.
template <class Table, std::size_t languages>
class PerLanguage {
 public:
  template <class Build>
  const Table& get(std::uint8_t language, Build build) {
    std::call_once(built_[language], [&] { tables_[language] = build(language); });
    return tables_[language];
  }

 private:
  std::array<std::once_flag, languages> built_;
  std::array<Table, languages> tables_;
};

WordFrequencyTable build_frequencies(std::uint8_t language) {
  WordFrequencyTable table;
  for (const std::string_view line : embedded_lines(embedded_frequencies(language))) {
    const auto tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    const auto count = parse_bounded_unsigned(line.substr(tab + 1), 0xFFFFFFFFu);
    if (!count) continue;
    const std::string_view word = line.substr(0, tab);
    const bool capitalised = !word.empty() && is_upper_letter(text::first_code_point(word));
    table[lookup_key(language, word)] = {*count, capitalised};
  }
  return table;
}

WordSet build_word_set(std::string_view text) {
  WordSet words;
  for (const std::string_view line : embedded_lines(text)) words.emplace(line);
  return words;
}

std::string lookup_key_of(std::uint8_t language, std::u32string_view word) {
  return lookup_key(language, text::to_utf8(word));
}

}  // namespace

std::vector<std::string_view> embedded_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto feed = text.find('\n');
    std::string_view line = text.substr(0, feed);
    text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
    if (feed != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    if (!line.empty() && line.front() != '#') lines.push_back(line);
  }
  return lines;
}

std::optional<ScoreTable> parse_score_table(std::string_view block) {
  if (block.size() < 6 || !block.starts_with("PTRI") || block[4] != '1') return std::nullopt;
  const std::size_t n = static_cast<std::uint8_t>(block[5]);
  ScoreTable table;
  std::size_t at = 6;
  for (std::size_t i = 0; i < n; ++i) {
    const auto nul = block.find('\0', at);
    if (nul == std::string_view::npos) return std::nullopt;
    const std::string_view letter = block.substr(at, nul - at);
    if (letter.empty() || !text::is_valid_utf8(letter)) return std::nullopt;
    table.letters.push_back(text::first_code_point(letter));
    at = nul + 1;
  }
  if (block.size() - at != (n + 2) * (n + 2) * (n + 2)) return std::nullopt;
  table.costs = block.substr(at);
  return table;
}

const std::vector<std::string_view>& abbreviation_list(std::uint8_t language) {
  static PerLanguage<std::vector<std::string_view>, 3> lists;
  return lists.get(language, [](std::uint8_t l) { return embedded_lines(embedded_abbreviations(l)); });
}

const WordFrequencyTable& word_frequency_table(std::uint8_t language) {
  static PerLanguage<WordFrequencyTable, language_count> tables;
  return tables.get(language, build_frequencies);
}

const WordSet& short_word_list(std::uint8_t language) {
  static PerLanguage<WordSet, language_count> lists;
  return lists.get(language, [](std::uint8_t l) { return build_word_set(embedded_short_words(l)); });
}

const WordSet& technical_word_list() {
  static const WordSet words = build_word_set(embedded_technical_words());
  return words;
}

const ScoreTable& score_table(std::uint8_t language) {
  static PerLanguage<std::optional<ScoreTable>, language_count> tables;
  const auto& table = tables.get(language, [](std::uint8_t l) { return parse_score_table(embedded_scores(l)); });
  if (!table) throw std::runtime_error(malformed_scores);
  return *table;
}

std::string lookup_key(std::uint8_t language, std::string_view word) {
  std::string key;
  key.reserve(word.size());
  push_normalized_word(key, language, lower_chars(text::to_code_points(word)));
  return key;
}

std::optional<WordFrequency> frequency_lookup(std::uint8_t language, std::string_view word) {
  const auto& table = word_frequency_table(language);
  const auto found = table.find(lookup_key(language, word));
  if (found == table.end()) return std::nullopt;
  return found->second;
}

bool is_rare_or_unknown_word(std::uint8_t language, std::u32string_view word) {
  const auto found = frequency_lookup(language, text::to_utf8(word));
  if (word.size() < 3) return !found || found->count < 21;
  return !found;
}

bool is_common_word(std::uint8_t language, std::u32string_view word) {
  const auto found = frequency_lookup(language, text::to_utf8(word));
  return found && found->count >= 50;
}

bool is_frequent_short_word(std::uint8_t language, std::u32string_view word) {
  return letters_without_apostrophes(word) <= 4 && is_frequent_word(language, word) && is_common_word(language, word);
}

bool is_technical_short_word(std::uint8_t language, std::u32string_view word) {
  return language == en && technical_word_list().contains(lookup_key_of(en, word));
}

bool is_frequent_word(std::uint8_t language, std::u32string_view word) {
  return short_word_list(language).contains(lookup_key_of(language, word)) || is_technical_short_word(language, word);
}

}  // namespace pelko::layout_fix
