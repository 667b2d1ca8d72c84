/*
 * Passes a typed word through a fixed series of checks and stops at the first one that settles it.
 * Malformed requests throw, while well-formed but unsuitable words come back with a reason. Checks
 * on the keys and the boundary come before the characters are decoded; later ones work on the
 * word's core with its outer characters trimmed. A word that survives becomes a question to the
 * host if the host has not yet said whether it knows the word, and otherwise a `ScreenedWord` for
 * the caller to choose a fix for. One of the three outcome fields is filled on each return.
 */
#include "layout_fix/typo_screen/typo_screen.h"

#include <algorithm>

#include "json/keys.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/score/tables.h"
#include "layout_fix/score/trigram.h"
#include "layout_fix/typo/answer.h"
#include "layout_fix/typo_candidates/typo_candidates.h"
#include "layout_fix/word_shape/word_shape.h"
#include "text/code_points.h"
#include "text/unicode.h"

namespace pelko::layout_fix {
namespace {

// Keeps two cases apart: absent text is a valid "no boundary", while text that does not parse
// fails the request.
std::optional<BoundaryKey> boundary_or_refused(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const auto boundary = parse_boundary_key(*text);
  if (!boundary) throw json::Refused{};
  return boundary;
}

ScreenOutcome refuse(std::string reason) { return {std::nullopt, std::move(reason), std::nullopt}; }

// Looks at both sides of the word, but not alike: after it only "@" counts, while before it "/",
// ":", "@" and "\" all do. A previous key that types no character does not count.
bool address_boundary(const DecodedLayout& layout, char32_t boundary, const std::optional<BoundaryKey>& previous) {
  if (boundary == U'@') return true;
  if (!previous) return false;
  const auto c = key_to_char(layout, *previous);
  return c && (*c == U'/' || *c == U':' || *c == U'@' || *c == U'\\');
}

// `lower` must already be in lower case; the listed words are lowered here, so their spelling in
// the request does not matter.
bool is_never_word(const std::vector<std::string>& never_words, std::u32string_view lower) {
  const std::string text = text::to_utf8(lower);
  return std::any_of(never_words.begin(), never_words.end(),
                     [&](const std::string& word) { return text::lower_case(word) == text; });
}

// A guess that is the typed word in other letter case: the spell checker knows it as a name.
bool guess_differs_only_in_case(const TypoRequest& request, const TypoProfile& profile, std::u32string_view trimmed,
                                std::u32string_view lower) {
  if (!request.guesses) return false;
  const std::string typed = text::to_utf8(trimmed);
  const std::size_t count = std::min<std::size_t>(profile.max_guesses, request.guesses->size());
  return std::any_of(request.guesses->begin(), request.guesses->begin() + static_cast<std::ptrdiff_t>(count),
                     [&](const std::string& guess) {
                       // An exact repeat of the typed word is no evidence of a name: for "anna"
                       // the guess "Anna" counts and "anna" does not.
                       return guess != typed && lower_chars(text::to_code_points(guess)) == lower;
                     });
}

}  // namespace

std::vector<std::string> retain_words_missing_from_frequency(std::vector<std::string> texts,
                                                             const DecodedLayout& layout) {
  std::erase_if(texts, [&](const std::string& text) { return frequency_lookup(layout.language, text).has_value(); });
  return texts;
}

// The returned word keeps pointers into `layouts` and to the profile, so both must outlive it.
ScreenOutcome screen_typed_word(const TypoRequest& request, const std::vector<DecodedLayout>& layouts,
                                ProfileTable table, const TypoProfile* profile) {
  // Guesses and known words belong to the second call. Without the host's verdict on the typed
  // word they contradict the request.
  if (!request.typed_known && (request.guesses || request.known)) throw json::Refused{};
  std::vector<KeyCode> keys;
  keys.reserve(request.keys.size());
  for (const auto& text : request.keys) {
    const auto key = parse_key_code(text);
    if (!key) throw json::Refused{};
    keys.push_back(*key);
  }
  const auto boundary = boundary_or_refused(request.boundary);
  // Both boundaries are parsed before any refusal, so a malformed one throws even when the word
  // would have been turned down anyway.
  const auto previous = boundary_or_refused(request.previous_boundary);
  const DecodedLayout* layout = layout_with_id(layouts, request.active);
  if (layout == nullptr) throw json::Refused{};
  const std::uint8_t language = layout->language;
  if (profile == nullptr) profile = &typo_profile(table, language);

  if (std::find(request.skip_layouts.begin(), request.skip_layouts.end(), request.active) !=
      request.skip_layouts.end()) {
    return refuse("отключено или раскладка в skipLayouts");
  }
  // Comes before decoding because a dead key joins the next key into one character, while the code
  // below relies on one character for each key. Only languages numbered from `de` upward are
  // checked.
  if (language >= de && has_dead_key(*layout, keys)) {
    return refuse("мёртвая клавиша: слово с надстрочным знаком, ядро его не собирает");
  }
  const auto boundary_char = boundary ? key_to_char(*layout, *boundary) : std::nullopt;
  // Covers both a missing boundary and a boundary key that types no character on this layout.
  if (!boundary_char) return refuse("слово не кончилось границей");
  if (address_boundary(*layout, *boundary_char, previous)) return refuse("адрес или путь (@ / \\ :)");
  auto typed = layout_chars_of_keys(*layout, keys);
  if (!typed) return refuse("у клавиши нет символа на раскладке");

  // The span is half-open and indexes characters and keys alike: a start of 1 and an end of 5 keep
  // four of each.
  const auto [start, end] = word_core_span(*typed);
  const std::u32string_view trimmed = std::u32string_view(*typed).substr(start, end - start);
  const std::size_t letters = count_letters(trimmed);
  // An absent verdict does not equal true, so a word not yet asked about goes on, as does one the
  // host does not know.
  if (request.typed_known == true) return refuse("словарь знает набранное слово");
  if (letters < profile->min_len) {
    return refuse("короче порога: " + std::to_string(letters) + " букв < " + std::to_string(profile->min_len) +
                  " (min_len)");
  }
  if (!std::all_of(trimmed.begin(), trimmed.end(), [&](char32_t c) { return is_language_letter(c, language); })) {
    return refuse("буквы не языка раскладки");
  }
  const CaseClass word_case = case_class(trimmed);
  if (word_case == mixed_case) return refuse("ВСЕ ЗАГЛАВНЫЕ или смешанный регистр");
  // A capital is accepted when there is no history or when the first history item ended a
  // sentence; elsewhere it is taken as a name.
  if (!request.history.empty() && word_case == capitalised && !boundary_sentence_end(request.history.front(), *layout)) {
    return refuse("заглавная не в начале предложения (имя)");
  }
  std::u32string lower = lower_chars(trimmed);
  if (is_never_word(request.never_words, lower)) return refuse("слово из neverWords");
  // The word goes on if it holds an impossible letter triple or could not be scored at all; only a
  // scored word without such a triple is refused.
  if (profile->typed_impossible) {
    const TrigramScore score = word_trigram_score(language, lower);
    if (!score.impossible && !score.no_score) return refuse("в слове нет невозможной тройки букв (typed_impossible)");
  }
  if (profile->typed_in_freq_keeps && frequency_lookup(language, text::to_utf8(lower))) {
    return refuse("набранное есть в списке частоты (typed_in_freq_keeps)");
  }

  // Cut to the same span as the characters, so that each position belongs to the matching letter
  // of the core.
  const std::vector<KeyCode> word_keys(keys.begin() + static_cast<std::ptrdiff_t>(start),
                                       keys.begin() + static_cast<std::ptrdiff_t>(end));
  std::vector<std::uint16_t> positions = key_positions_of_chars(*layout, word_keys);
  // This is the first call. The question is sent even when the variant list is empty, because the
  // host's verdict on the typed word is needed in any case.
  if (!request.typed_known) {
    std::vector<std::string> variants;
    if (!profile->no_local_variants) {
      variants = retain_words_missing_from_frequency(
          generate_typo_candidates(lower, positions, *layout, *profile, word_case == capitalised), *layout);
    }
    return {typo_ask_answer(text::to_utf8(trimmed), language, variants), std::nullopt, std::nullopt};
  }
  if (guess_differs_only_in_case(request, *profile, trimmed, lower)) {
    return refuse("подсказка отличается только регистром (имя)");
  }
  // `trimmed` is a view into `typed` and must not be read once the string has been moved from
  // here.
  ScreenedWord word{std::move(*typed), std::move(positions), std::move(lower), profile, layout, start, end,
                    *boundary_char, word_case};
  return {std::nullopt, std::nullopt, std::move(word)};
}

}  // namespace pelko::layout_fix
