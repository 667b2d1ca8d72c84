#include "layout_fix/history/history.h"

#include <algorithm>

#include "json/keys.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/layout_fix/record.h"
#include "layout_fix/score/tables.h"
#include "layout_fix/score/trigram.h"
#include "layout_fix/short_rule/short_rule.h"
#include "layout_fix/word_shape/word_shape.h"
#include "text/code_points.h"
#include "text/unicode.h"

namespace pelko::layout_fix {
namespace {

// An earlier word whose keys and boundary all type something in the active layout.
struct TypedWord {
  std::vector<KeyCode> keys;
  KeyCode boundary;
  std::u32string chars;
  char32_t boundary_char = 0;
};

std::optional<TypedWord> typed_word(const HistoryItem& item, const DecodedLayout& active) {
  TypedWord word;
  for (const auto& text : item.keys) {
    const auto key = parse_key_code(text);
    if (!key) return std::nullopt;
    word.keys.push_back(*key);
  }
  if (!item.boundary || *item.boundary == "tab" || *item.boundary == "enter") return std::nullopt;
  const auto boundary = parse_key_code(*item.boundary);
  if (!boundary) return std::nullopt;
  word.boundary = *boundary;
  auto chars = layout_chars_of_keys(active, word.keys);
  if (!chars) return std::nullopt;
  word.chars = std::move(*chars);
  const auto boundary_char = layout_map_char(active, word.boundary);
  if (!boundary_char) return std::nullopt;
  word.boundary_char = *boundary_char;
  return word;
}

HistoryConversion conversion(std::u32string chars, std::string text) {
  std::string lower = lowercase_word_string(chars);
  return {std::move(chars), std::move(lower), std::move(text)};
}

// The whole word when its edges are no word characters, then its core, each kept when it reads as
// letters of the candidate's language.
LayoutConversions conversions_in(const DecodedLayout& candidate, const DecodedLayout& active, const TypedWord& word,
                                 std::pair<std::size_t, std::size_t> core) {
  LayoutConversions found{candidate.language, {}};
  const std::span<const KeyCode> keys = word.keys;
  const BoundaryKey boundary{BoundaryKey::Kind::key, word.boundary};
  const auto add = [&](std::size_t start, std::size_t end) {
    const auto chars = layout_chars_of_keys(candidate, keys.subspan(start, end - start));
    if (!chars || !word_trigram_walk_ok(candidate.language, *chars)) return;
    std::string text =
        typed_text_with_boundary(candidate, active, keys.first(start), *chars, keys.subspan(end), boundary);
    found.list.push_back(conversion(*chars, std::move(text)));
  };
  if (core != std::pair<std::size_t, std::size_t>{0, keys.size()}) add(0, keys.size());
  if (core.first < core.second) add(core.first, core.second);
  return found;
}

HistoryOption rebuild(const TypedWord& word, const DecodedLayout& active, const CandidateLayouts& candidates,
                      const NeverWords& never_words, bool space_after) {
  HistoryOption option;
  const auto span = word_core_span(word.chars);
  option.core = word.chars.substr(span.first, span.second - span.first);
  option.blocked = word_blocking_kind(option.core, active.language, false).has_value() ||
                   never_words.contains(text::lower_case(text::to_utf8(option.core))) ||
                   never_words.contains(text::lower_case(text::to_utf8(word.chars)));
  if (!option.core.empty()) option.core_lower = lowercase_word_string(option.core);
  for (const DecodedLayout* candidate : candidates) {
    LayoutConversions found = conversions_in(*candidate, active, word, span);
    if (space_after) {
      for (auto& each : found.list) each.text += ' ';
    }
    if (!found.list.empty()) option.conversions[candidate->id] = std::move(found);
  }
  option.typed = text::to_utf8(word.chars + word.boundary_char);
  if (space_after) option.typed += ' ';
  return option;
}

const LayoutConversions* conversions_for(const HistoryOption& option, const std::string& id) {
  const auto found = option.conversions.find(id);
  return found == option.conversions.end() ? nullptr : &found->second;
}

bool accepted_normally(const HistoryConversion& conversion, std::uint8_t target_language, const KnownFlags& known) {
  if (conversion.chars.size() >= 3 && known_flag(known, target_language, conversion.lower) == true &&
      (target_language != en || english_apostrophe_ok(conversion.lower))) {
    return true;
  }
  if (letters_without_apostrophes(conversion.chars) > 4) return false;
  return is_frequent_word(target_language, conversion.chars);
}

}  // namespace

HistoryItem read_history_item(const json::Value& value) {
  const json::Value record = record_object(value, {"keys", "boundary", "spaceAfter"}, 1);
  const json::Keys keys(record);
  return {keys.required<json::TextList>("keys"), keys.optional<json::Text>("boundary"),
          keys.optional_null_refused<json::Truth>("spaceAfter", false)};
}

SegmentWord read_segment_word(const json::Value& value) {
  const json::Value record = record_object(value, {"keys", "boundary", "spaceAfter", "text"}, 2);
  const json::Keys keys(record);
  return {keys.required<json::TextList>("keys"), keys.required<json::Text>("boundary"),
          keys.optional_null_refused<json::Truth>("spaceAfter", false), keys.optional<json::Text>("text")};
}

std::optional<bool> known_flag(const KnownFlags& known, std::uint8_t language, const std::string& word) {
  const auto found = known.find({language, word});
  if (found == known.end()) return std::nullopt;
  return found->second;
}

bool boundary_sentence_end(const HistoryItem& item, const DecodedLayout& active) {
  if (!item.space_after || !item.boundary || *item.boundary == "tab" || *item.boundary == "enter") return false;
  const auto key = parse_key_code(*item.boundary);
  if (!key) return false;
  const auto c = layout_map_char(active, *key);
  return c && (*c == U'.' || *c == U'!' || *c == U'?' || *c == U'\u2026');
}

std::vector<HistoryOption> match_history(const std::vector<HistoryItem>& items, const DecodedLayout& active,
                                         const CandidateLayouts& candidates, const NeverWords& never_words,
                                         const LookBack& look_back) {
  std::vector<HistoryOption> options;
  for (const auto& item : items) {
    if (options.size() >= look_back.limit) break;
    const auto word = typed_word(item, active);
    if (!word) break;
    if (look_back.stop_at_sentence_end && boundary_sentence_end(item, active)) break;
    options.push_back(rebuild(*word, active, candidates, never_words, item.space_after));
  }
  if (!options.empty() && options.size() < look_back.limit) options.back().walk_ended = true;
  return options;
}

std::optional<HistoryOption> word_history_check(const std::vector<std::string>& keys, const DecodedLayout& active,
                                                const CandidateLayouts& candidates, const NeverWords& never_words) {
  const auto alphabet = layout_alphabet(active);
  const auto space = alphabet.find(U' ');
  if (space == alphabet.end()) return std::nullopt;
  auto options = match_history({HistoryItem{keys, key_code_text(space->second), false}}, active, candidates,
                               never_words, LookBack{1, false});
  if (options.empty()) return std::nullopt;
  return std::move(options.front());
}

std::optional<std::pair<std::size_t, std::vector<std::string>>> layout_typing_text(
    std::u32string_view text, const std::vector<DecodedLayout>& layouts, const std::vector<std::size_t>& candidates) {
  if (!has_letter(text)) return std::nullopt;
  for (const std::size_t index : candidates) {
    if (index >= layouts.size()) continue;
    const auto alphabet = layout_alphabet(layouts[index]);
    std::vector<std::string> keys;
    for (const char32_t c : text) {
      const auto key = alphabet.find(c);
      if (key == alphabet.end()) break;
      keys.push_back(key_code_text(key->second));
    }
    if (keys.size() == text.size()) return std::pair{index, std::move(keys)};
  }
  return std::nullopt;
}

std::vector<std::pair<std::uint8_t, std::string>> collect_check_words(const std::vector<HistoryOption>& options,
                                                                      const std::vector<std::string>& candidate_ids,
                                                                      std::uint8_t active_language) {
  std::vector<std::pair<std::uint8_t, std::string>> words;
  const auto add = [&words](std::uint8_t language, const std::string& word) {
    std::pair entry{language, word};
    if (std::find(words.begin(), words.end(), entry) == words.end()) words.push_back(std::move(entry));
  };
  for (const auto& option : options) {
    if (option.blocked) continue;
    if (option.core.size() >= 3 && option.core_lower) add(active_language, *option.core_lower);
    for (const auto& id : candidate_ids) {
      const LayoutConversions* found = conversions_for(option, id);
      if (found == nullptr) continue;
      for (const auto& each : found->list) {
        if (each.chars.size() >= 3) add(found->language, each.lower);
      }
    }
  }
  return words;
}

bool option_typed_is_word(const HistoryOption& option, std::uint8_t language, const KnownFlags& known) {
  const std::optional<bool> answer = option.core_lower ? known_flag(known, language, *option.core_lower) : std::nullopt;
  return short_word_rule(option.core, language, answer);
}

bool typed_is_rare_word(const HistoryOption& option, std::uint8_t active_language, std::uint8_t target_language,
                        const KnownFlags& known) {
  if (active_language != en) {
    if (target_language != en && target_language != active_language) return false;
    if (is_common_two_letter_word(active_language, lookup_key(active_language, text::to_utf8(option.core)))) return false;
  }
  if (!option_typed_is_word(option, active_language, known)) return false;
  return is_rare_or_unknown_word(active_language, option.core);
}

std::optional<LookBackResult> look_back_conversion(const std::vector<HistoryOption>& options,
                                                   const std::string& target_id, std::uint8_t target_language,
                                                   std::uint8_t active_language, const KnownFlags& known,
                                                   bool allow_rare) {
  std::vector<std::pair<const std::string*, const std::string*>> accepted;
  for (const auto& option : options) {
    const LayoutConversions* found = conversions_for(option, target_id);
    if (found == nullptr || option.blocked || found->language != target_language) break;
    const bool lone_capital = active_language == en && option.core.size() == 1 && is_upper_letter(option.core[0]);
    const bool rare = allow_rare && typed_is_rare_word(option, active_language, target_language, known);
    if (lone_capital || (!rare && option_typed_is_word(option, active_language, known))) break;
    const auto chosen = std::find_if(found->list.begin(), found->list.end(), [&](const HistoryConversion& each) {
      return rare ? is_frequent_short_word(target_language, each.chars)
                  : accepted_normally(each, target_language, known);
    });
    if (chosen == found->list.end()) break;
    accepted.emplace_back(&option.typed, &chosen->text);
  }
  if (accepted.empty()) return std::nullopt;
  LookBackResult result;
  result.count = accepted.size();
  for (auto each = accepted.rbegin(); each != accepted.rend(); ++each) {
    result.old_text += *each->first;
    result.new_text += *each->second;
  }
  return result;
}

std::optional<HistoryConversion> layout_convert_word_option(const DecodedLayout& layout, bool flag,
                                                            const HistoryOption& option) {
  static constexpr std::u32string_view russian_words = U"авикосуя";
  static constexpr std::u32string_view ukrainian_words = U"авізоуя";
  if (flag || option.blocked || option.core.size() != 1 || !is_upper_letter(option.core[0])) return std::nullopt;
  const LayoutConversions* found = conversions_for(option, layout.id);
  if (found == nullptr || found->language != layout.language || found->list.empty()) return std::nullopt;
  const std::u32string_view words = layout.language == ru ? russian_words
                                    : layout.language == uk ? ukrainian_words
                                                            : std::u32string_view{};
  for (const auto& each : found->list) {
    if (each.chars.size() != 1 || !is_frequent_word(layout.language, each.chars)) continue;
    const std::u32string lowered = lower_chars(each.chars[0]);
    const char32_t letter = lowered.size() == 1 ? lowered[0] : each.chars[0];
    if (words.find(letter) != std::u32string_view::npos) return each;
  }
  return std::nullopt;
}

}  // namespace pelko::layout_fix
