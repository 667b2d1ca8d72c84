#include "layout_fix/inside_word/inside_word.h"

#include <algorithm>
#include <limits>

#include <unicode/uchar.h>

#include "json/keys.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/layout_fix/pairs.h"
#include "layout_fix/layout_fix/record.h"
#include "layout_fix/word_shape/word_shape.h"
#include "text/code_points.h"
#include "text/unicode.h"

namespace pelko::layout_fix {
namespace {

constexpr std::u32string_view marks = U"'-`\u02BC\u2010\u2011\u2018\u2019";

bool is_mark(char32_t c) { return marks.find(c) != std::u32string_view::npos; }

// Letters and numbers of every script; apostrophes and hyphens join words only between such characters.
bool is_inside_word_char(char32_t c) {
  return text::is_alphabetic(c) || (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_ND_MASK | U_GC_NL_MASK | U_GC_NO_MASK)) != 0;
}

std::u32string_view word_before_caret(std::u32string_view left) {
  std::size_t i = left.size();
  while (i > 0) {
    const char32_t x = left[i - 1];
    const bool mark_inside = is_mark(x) && i - 1 > 0 && is_inside_word_char(left[i - 2]) &&
                             (i == left.size() || is_inside_word_char(left[i]));
    if (!is_inside_word_char(x) && !mark_inside) break;
    --i;
  }
  return left.substr(i);
}

std::u32string_view word_after_caret(std::u32string_view right) {
  std::size_t j = 0;
  while (j < right.size()) {
    const char32_t y = right[j];
    const bool mark_inside = is_mark(y) && j + 1 < right.size() && is_inside_word_char(right[j + 1]) &&
                             (j == 0 || is_inside_word_char(right[j - 1]));
    if (!is_inside_word_char(y) && !mark_inside) break;
    ++j;
  }
  return right.substr(0, j);
}

std::u32string whitespace_word_at_caret(std::u32string_view left, std::u32string_view right) {
  const auto last_space = std::find_if(left.rbegin(), left.rend(), text::is_white_space);
  const auto first_space = std::find_if(right.begin(), right.end(), text::is_white_space);
  std::u32string word(last_space.base(), left.end());
  word.append(right.begin(), first_space);
  return word;
}

bool text_has_distinctive_letter(std::uint8_t language, std::u32string_view text) {
  return text.find_first_of(language_word_chars(language)) != std::u32string_view::npos;
}

bool letter_in_script(char32_t c, int script) {
  if (script == 0) return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
  return script == 1 && c >= 0x400 && c <= 0x4FF && text::is_alphabetic(c);
}

std::size_t pair_index(std::uint8_t language, const std::vector<LanguagePair>& pairs) {
  const auto found = std::find_if(pairs.begin(), pairs.end(),
                                  [&](const LanguagePair& pair) { return pair.first == language || pair.second == language; });
  return found == pairs.end() ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(found - pairs.begin());
}

const DecodedLayout* choose_inside_target_layout(int script, std::u32string_view word,
                                                 const std::vector<const DecodedLayout*>& candidates,
                                                 const std::vector<LanguagePair>& pairs,
                                                 const std::optional<std::string>& preferred) {
  if (script == 0) {
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [](const DecodedLayout* layout) { return layout->language == en; });
    return found == candidates.end() ? nullptr : *found;
  }
  const std::u32string lowered = lower_chars(word);
  const bool russian = text_has_distinctive_letter(ru, lowered);
  const bool ukrainian = text_has_distinctive_letter(uk, lowered);
  if (russian && ukrainian) return nullptr;
  const auto wanted = [&](std::uint8_t language) {
    return (language == ru && !ukrainian) || (language == uk && !russian);
  };
  const DecodedLayout* best = nullptr;
  std::pair<bool, std::size_t> best_key;
  for (const DecodedLayout* candidate : candidates) {
    if (!wanted(candidate->language)) continue;
    const std::pair key{!(preferred && candidate->id == *preferred), pair_index(candidate->language, pairs)};
    if (best == nullptr || key < best_key) {
      best = candidate;
      best_key = key;
    }
  }
  return best;
}

std::optional<std::pair<const DecodedLayout*, char32_t>> russian_ukrainian_letter_swap(
    std::u32string_view word, char32_t typed, const KeyCode& key, const std::vector<const DecodedLayout*>& candidates,
    const std::vector<LanguagePair>& pairs) {
  if (std::none_of(pairs.begin(), pairs.end(), [](const LanguagePair& pair) {
        return (pair.first == ru && pair.second == uk) || (pair.first == uk && pair.second == ru);
      })) {
    return std::nullopt;
  }
  const std::u32string lowered = lower_chars(word);
  const bool russian = text_has_distinctive_letter(ru, lowered);
  const bool ukrainian = text_has_distinctive_letter(uk, lowered);
  if (russian == ukrainian) return std::nullopt;
  const std::uint8_t language = russian ? ru : uk;
  if (!text_has_distinctive_letter(russian ? uk : ru, lower_chars(typed))) return std::nullopt;
  const auto found = std::find_if(candidates.begin(), candidates.end(),
                                  [&](const DecodedLayout* layout) { return layout->language == language; });
  if (found == candidates.end()) return std::nullopt;
  const auto c = layout_map_char(**found, key);
  if (!c || !letter_in_script(*c, 1)) return std::nullopt;
  return std::pair{*found, *c};
}

int utf16_length(char32_t c) { return c > 0xFFFF ? 2 : 1; }

json::Value inside_replace_answer(const std::string& active, const std::string& target, char32_t typed,
                                  char32_t replacement, bool word_at_caret) {
  return {{"action", "replace"},
          {"deleteCount", utf16_length(typed)},
          {"text", text::to_utf8(std::u32string(1, replacement))},
          {"switchTo", target},
          {"undo",
           {{"deleteCount", utf16_length(replacement)},
            {"text", text::to_utf8(std::u32string(1, typed))},
            {"switchTo", active}}},
          {"wordAtCaret", word_at_caret}};
}

}  // namespace

int letter_script(char32_t c) {
  if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) return 0;
  if (c >= 0x400 && c <= 0x4FF && text::is_alphabetic(c)) return 1;
  return 2;
}

int joined_word_script(std::u32string_view before, std::u32string_view after) {
  int script = 2;
  for (const std::u32string_view part : {before, after}) {
    for (const char32_t c : part) {
      if (is_mark(c)) continue;
      const int own = letter_script(c);
      if (own == 2 || (script != 2 && own != script)) return 2;
      script = own;
    }
  }
  return script;
}

bool caret_word_is_address(std::u32string_view left, std::u32string_view right) {
  const std::u32string word = whitespace_word_at_caret(left, right);
  // U+02BC is alphabetic and stays; the other marks are cut with the punctuation.
  const auto first = std::find_if(word.begin(), word.end(), is_inside_word_char);
  const auto last = std::find_if(word.rbegin(), word.rend(), is_inside_word_char).base();
  const std::u32string core = first < last ? std::u32string(first, last) : std::u32string();
  if (looks_like_url(text::lower_case(text::to_utf8(core)))) return true;
  return word.find(U'@') != std::u32string::npos;
}

bool caret_word_is_address_or_identifier(std::u32string_view left, std::u32string_view right) {
  return caret_word_is_address(left, right) || whitespace_word_at_caret(left, right).find(U'_') != std::u32string::npos;
}

json::Value fix_inside_word(const json::Value& value) {
  const json::Value record =
      record_object(value, {"left", "right", "key", "active", "layouts", "pairs", "skipLayouts", "preferredCyrillic"}, 6);
  const json::Keys keys(record);
  const auto left = keys.optional<json::Text>("left");
  const auto right = keys.optional<json::Text>("right");
  const auto key_text = keys.required<json::Text>("key");
  const auto active_id = keys.required<json::Text>("active");
  const json::Value* layouts_value = keys.find("layouts");
  if (layouts_value == nullptr || !layouts_value->is_array()) throw json::Refused{};
  const auto pair_texts = keys.required<json::TextList>("pairs");
  const auto skip_layouts = keys.optional_null_refused<json::TextList>("skipLayouts", {});
  const auto preferred = keys.optional<json::Text>("preferredCyrillic");

  const auto pairs = language_pairs_from_layouts(pair_texts);
  const auto key = parse_key_code(key_text);
  if (!pairs || !key) throw json::Refused{};
  const std::vector<DecodedLayout> layouts = layouts_from_json(*layouts_value, {}, LayoutLanguages::layout_rules);
  const DecodedLayout* active = layout_with_id(layouts, active_id);
  if (active == nullptr) throw json::Refused{};

  const std::u32string left_chars = text::to_code_points(left.value_or(""));
  const std::u32string right_chars = text::to_code_points(right.value_or(""));
  const std::u32string_view before = word_before_caret(left_chars);
  const std::u32string_view after = word_after_caret(right_chars);
  const bool word_at_caret =
      (left || right) && std::any_of(before.begin(), before.end(), is_inside_word_char);
  const json::Value keep = {{"action", "keep"}, {"wordAtCaret", word_at_caret}};

  if (std::find(skip_layouts.begin(), skip_layouts.end(), active->id) != skip_layouts.end()) return keep;
  if (partner_language_in_pairs(active->language, *pairs).empty()) return keep;
  if (!left && !right) return {{"action", "read"}};
  if (caret_word_is_address_or_identifier(left_chars, right_chars)) return keep;
  if (!has_letter(before)) return keep;
  const int script = joined_word_script(before, after);
  if (script == 2) return keep;
  const auto typed = layout_map_char(*active, *key);
  if (!typed || !is_letter(*typed)) return keep;

  const std::vector<const DecodedLayout*> candidates = layouts_in_pairs(layouts, *pairs);
  const std::u32string word = std::u32string(before) + std::u32string(after);
  const int typed_script = letter_script(*typed);
  if (typed_script == 2 || typed_script != script) {
    const DecodedLayout* target = choose_inside_target_layout(script, word, candidates, *pairs, preferred);
    if (target == nullptr) return keep;
    const auto replacement = layout_map_char(*target, *key);
    if (!replacement || !letter_in_script(*replacement, script)) return keep;
    return inside_replace_answer(active->id, target->id, *typed, *replacement, word_at_caret);
  }
  if (script == 1) {
    if (const auto swap = russian_ukrainian_letter_swap(word, *typed, *key, candidates, *pairs)) {
      return inside_replace_answer(active->id, swap->first->id, *typed, swap->second, word_at_caret);
    }
  }
  return keep;
}

}  // namespace pelko::layout_fix
