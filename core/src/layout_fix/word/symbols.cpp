/*
 * Detects keys typed in a Russian or Ukrainian layout whose English reading is nothing but
 * symbols. symbols_rule parses the request's texts, works out whether the word is glued to a
 * visible character and hands over to word_symbols_rule, which trims the typing to its core and
 * rereads the same keys in English. The boundary's character is added only once a reading stands.
 * A failed condition or an unreadable text gives no reading here rather than an exception.
 */
#include "layout_fix/word/symbols.h"

#include <algorithm>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/short_rule/short_rule.h"
#include "layout_fix/word/word_rules.h"
#include "layout_fix/word_shape/word_shape.h"
#include "text/code_points.h"
#include "text/unicode.h"

namespace pelko::layout_fix {
namespace {

bool is_symbol(char32_t c) {
  return !is_letter(c) && !(c >= U'0' && c <= U'9') && !is_numeric(c) && !text::is_white_space(c);
}

bool part_of_word(char32_t c) { return is_word_char(c) || is_apostrophe(c); }

}  // namespace

std::optional<SymbolsReading> word_symbols_rule(const std::vector<DecodedLayout>& layouts,
                                                const std::vector<LanguagePair>& pairs, const DecodedLayout& active,
                                                const std::vector<KeyCode>& keys, bool glued,
                                                const std::vector<std::string>& skip_layouts,
                                                const std::vector<std::string>& never_words) {
  if (active.language != ru && active.language != uk) return std::nullopt;
  if (std::find(skip_layouts.begin(), skip_layouts.end(), active.id) != skip_layouts.end()) return std::nullopt;
  const auto partners = partner_language_in_pairs(active.language, pairs);
  if (std::find(partners.begin(), partners.end(), en) == partners.end()) return std::nullopt;
  const auto pair_layouts = layouts_in_pairs(layouts, pairs);
  const auto english =
      std::find_if(pair_layouts.begin(), pair_layouts.end(), [](const DecodedLayout* l) { return l->language == en; });
  if (english == pair_layouts.end()) return std::nullopt;
  const auto typed = layout_chars_of_keys(active, keys);
  if (!typed) return std::nullopt;

  // Characters at the edges that cannot belong to a word are set aside; they come back below as
  // leading and trailing.
  std::size_t start = 0, end = typed->size();
  while (start < end && !part_of_word((*typed)[start])) ++start;
  while (end > start && !part_of_word((*typed)[end - 1])) --end;
  if (start == end) return std::nullopt;
  // Each typed character stands for one key, so the core's character range also selects its keys.
  const auto symbols = layout_chars_of_keys(**english, std::span(keys).subspan(start, end - start));
  if (!symbols || !std::all_of(symbols->begin(), symbols->end(), is_symbol)) return std::nullopt;
  SymbolsReading reading;
  reading.core = typed->substr(start, end - start);
  if (!std::all_of(reading.core.begin(), reading.core.end(), is_letter)) return std::nullopt;
  // One letter alone is too little evidence: it counts 1 and is dropped, while after a visible
  // character or after leading characters it counts 1 + 1 = 2 and passes. A core of two letters
  // passes by itself.
  if (reading.core.size() + (glued || start > 0 ? 1 : 0) < 2) return std::nullopt;

  const std::string form = text::lower_case(lowercase_word_string(reading.core));
  // Real words win over symbols: a frequent or short-listed word, a known two-letter word or a
  // never-word stays as typed. Both sides of the never-word test are lowered, so case does not
  // matter there.
  if (is_frequent_or_short_listed(active.language, reading.core) ||
      is_known_two_letter_cyrillic_word(active.language, form) ||
      std::any_of(never_words.begin(), never_words.end(),
                  [&](const std::string& word) { return text::lower_case(word) == form; })) {
    return std::nullopt;
  }
  reading.leading = typed->substr(0, start);
  reading.trailing = typed->substr(end);
  reading.symbols = text::to_utf8(*symbols);
  reading.language = active.language;
  return reading;
}

std::optional<SymbolsReading> symbols_rule(const WordRequest& request) {
  if (request.terminal) return std::nullopt;
  const auto pairs = language_pairs_from_layouts(request.pairs);
  const auto keys = parse_key_codes(request.keys);
  if (!pairs || !keys) return std::nullopt;
  const DecodedLayout* active = layout_with_id(request.layouts, request.active);
  if (active == nullptr) return std::nullopt;
  bool glued = false;
  if (request.previous_boundary) {
    const auto previous = parse_boundary_key(*request.previous_boundary);
    if (!previous) return std::nullopt;
    if (previous->kind == BoundaryKey::Kind::key) {
      // Only a boundary of the key kind can glue. Other kinds leave glued false, and so does a key
      // that types nothing or white space in the active layout.
      const auto c = layout_map_char(*active, previous->key);
      glued = c && !text::is_white_space(*c);
    }
  }
  auto reading = word_symbols_rule(request.layouts, *pairs, *active, *keys, glued, request.skip_layouts,
                                   request.never_words);
  // A missing boundary is accepted and leaves boundary_char empty, but one that does not parse or
  // types no character in the active layout drops the reading found above.
  if (!reading || !request.boundary) return reading;
  const auto boundary = parse_boundary_key(*request.boundary);
  if (!boundary) return std::nullopt;
  reading->boundary_char = key_to_char(*active, *boundary);
  if (!reading->boundary_char) return std::nullopt;
  return reading;
}

std::string format_edit_note(const SymbolsReading& reading, std::string_view middle) {
  return text::to_utf8(reading.leading) + std::string(middle) + text::to_utf8(reading.trailing);
}

}  // namespace pelko::layout_fix
