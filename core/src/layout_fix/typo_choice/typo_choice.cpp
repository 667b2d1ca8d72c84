#include "layout_fix/typo_choice/typo_choice.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/lexicon/lexicon.h"
#include "layout_fix/score/tables.h"
#include "layout_fix/score/trigram.h"
#include "layout_fix/typo/answer.h"
#include "layout_fix/typo_candidates/typo_candidates.h"
#include "text/code_points.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::layout_fix {
namespace {

constexpr const char* no_candidates = "нет кандидатов";

std::size_t used_guesses(const ScreenedWord& word, const std::vector<std::string>& guesses) {
  return std::min<std::size_t>(word.profile->max_guesses, guesses.size());
}

// The own words to examine: generated ones the frequency list or the lexicon vouches for, and the
// host's known forms of them.
std::vector<std::string> own_words(const ScreenedWord& word, const std::vector<std::string>& known) {
  const DecodedLayout& layout = *word.layout;
  const TypoProfile& profile = *word.profile;
  const std::uint8_t language = layout.language;
  const auto own = generate_typo_candidates(word.lower, word.positions, layout, profile, false);
  std::vector<std::string> words;
  if (!profile.no_local_variants) {
    for (const auto& text : known) {
      const std::string lowered = text::lower_case(text);
      if (std::find(own.begin(), own.end(), lowered) != own.end()) words.push_back(text);
    }
  }
  for (auto& text : typo_scorer_explain(own, language)) words.push_back(std::move(text));
  const std::size_t needed = language == ru || language == uk ? 5 : 4;
  if (count_letters(word.lower) < needed) return words;
  TypoProfile swaps_only = profile;
  swaps_only.allow_substitution = swaps_only.allow_insertion = swaps_only.allow_deletion = false;
  const auto own2 = generate_typo_candidates(word.lower, word.positions, layout, swaps_only, false);
  for (auto& text : typo_scorer_explain(own2, language)) words.push_back(std::move(text));
  if (lexicon_loaded(language)) {
    for (const auto& text : own2) {
      if (!frequency_lookup(language, text) && lexicon_contains(language, text)) words.push_back(text);
    }
  }
  return words;
}

struct Examined {
  std::string text;
  std::optional<std::size_t> guess;
};

std::string label(const std::optional<std::size_t>& guess) {
  return guess ? "подсказка " + std::to_string(*guess) : "свой вариант";
}

bool starts_lower_case(std::string_view text) {
  if (text.empty()) return false;
  const char32_t c = text::first_code_point(text);
  return (c >= U'a' && c <= U'z') || (c >= 0xAA && text::is_lowercase(c));
}

float trigram_mean(std::uint8_t language, std::u32string_view chars) {
  return word_trigram_score(language, chars).mean;
}

}  // namespace

std::string one_decimal(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string shortest_decimal(double value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::vector<std::string> typo_scorer_explain(const std::vector<std::string>& texts, std::uint8_t language) {
  std::vector<std::string> frequent;
  for (const auto& text : texts) {
    if (text.find("ё") != std::string::npos) {
      std::string plain = text;
      for (std::size_t at = plain.find("ё"); at != std::string::npos; at = plain.find("ё", at)) plain.replace(at, 2, "е");
      if (std::find(texts.begin(), texts.end(), plain) != texts.end()) continue;
    }
    const auto entry = frequency_lookup(language, text);
    if (!entry) continue;
    frequent.push_back(entry->capitalised ? capitalize_like(text::to_code_points(text), true) : text);
  }
  return frequent;
}

std::vector<TypoEditCandidate> typo_candidate_edits(const ScreenedWord& word, const std::vector<std::string>& guesses,
                                                    const std::vector<std::string>& known,
                                                    std::vector<std::string>* lines) {
  const DecodedLayout& layout = *word.layout;
  const TypoProfile& profile = *word.profile;
  const std::uint8_t language = layout.language;
  const std::u32string& typed = word.lower;
  const bool typed_capitalised = word.case_class == capitalised;

  std::vector<Examined> items;
  for (std::size_t i = 0; i < used_guesses(word, guesses); ++i) items.push_back({guesses[i], i});
  for (auto& text : own_words(word, known)) items.push_back({std::move(text), std::nullopt});

  std::optional<float> typed_score;
  const auto typed_mean = [&] {
    if (!typed_score) typed_score = trigram_mean(language, typed);
    return *typed_score;
  };

  std::vector<TypoEditCandidate> records;
  for (const auto& item : items) {
    const auto reject = [&](const std::string& reason) {
      if (lines) lines->push_back(item.text + " [" + label(item.guess) + "]: отброшен — " + reason);
    };
    const std::u32string chars = text::to_code_points(item.text);
    if (chars.empty() ||
        !std::all_of(chars.begin(), chars.end(), [&](char32_t c) { return is_language_letter(c, language); })) {
      reject("буквы не языка раскладки");
      continue;
    }
    const CaseClass item_case = case_class(chars);
    if (item_case == mixed_case) {
      reject("ВСЕ ЗАГЛАВНЫЕ или смешанный регистр");
      continue;
    }
    std::u32string letters = lower_chars(chars);
    if (letters == typed) {
      reject("то же слово");
      continue;
    }
    const EditKind kind =
        classify_typo_edit(typed, word.positions, letters, layout, profile.insertion_needs_neighbour);
    if (kind == EditKind::none) {
      reject("не одна правка (или замена не на соседнюю клавишу)");
      continue;
    }
    if (!edit_kind_allowed(profile, kind)) {
      reject("этот вид правки выключен");
      continue;
    }
    std::optional<float> letters_score;
    const auto letters_mean = [&] {
      if (!letters_score) letters_score = trigram_mean(language, letters);
      return *letters_score;
    };
    if (profile.min_gain && kind != EditKind::transposition && letters_mean() > typed_mean() - *profile.min_gain) {
      reject("min_gain: тройки " + one_decimal(letters_mean()) + " против набранного " + one_decimal(typed_mean()) +
             ", нужен запас " + shortest_decimal(*profile.min_gain));
      continue;
    }
    bool unverified_name = false;
    bool write_capitalised = typed_capitalised;
    if (item_case == capitalised && !typed_capitalised) {
      if (!profile.allow_names) {
        reject("имена выключены");
        continue;
      }
      const auto entry = frequency_lookup(language, text::to_utf8(letters));
      unverified_name = !entry;
      write_capitalised = !entry || entry->capitalised;
    }
    std::string text = capitalize_like(letters, write_capitalised);

    const auto same = std::find_if(records.begin(), records.end(),
                                   [&](const TypoEditCandidate& record) { return record.letters == letters; });
    if (same != records.end()) {
      if (!same->guess) same->guess = item.guess;
      if (starts_lower_case(text)) {
        same->text = std::move(text);
        same->unverified_name = false;
      }
      continue;
    }

    const auto entry = frequency_lookup(language, text);
    const std::uint32_t count = entry ? entry->count : 0;
    bool cut = false;
    if (count == 0) {
      const bool swap_vouched =
          kind == EditKind::transposition &&
          (item.guess || (lexicon_loaded(language) && lexicon_contains(language, text::to_utf8(letters))));
      const bool gain_ok = !profile.rare_min_gain || letters_mean() <= typed_mean() - *profile.rare_min_gain;
      const bool allowed_rare = (item.guess == std::size_t{0} || !profile.rare_cut) && gain_ok;
      cut = !swap_vouched && !allowed_rare;
    }
    if (lines) {
      std::string line = text + " [" + label(item.guess) + "]: частота " + std::to_string(count);
      if (cut) line += ", rare_* отсёк";
      if (unverified_name) line += ", непроверенное имя";
      lines->push_back(std::move(line));
    }
    records.push_back({item.guess, std::move(letters), std::move(text), count, unverified_name, cut});
  }
  return records;
}

TypoChoice single_candidate_verdict(const ScreenedWord& word, const std::vector<std::string>& guesses,
                                    const std::vector<std::string>& known) {
  const TypoProfile& profile = *word.profile;
  std::vector<TypoEditCandidate> records = typo_candidate_edits(word, guesses, known);
  if (profile.single_candidate_only && records.size() >= 2) {
    return {std::nullopt, {}, "single_candidate_only: больше одного кандидата"};
  }
  std::erase_if(records, [](const TypoEditCandidate& record) { return record.cut; });
  const auto first_guess = [](const TypoEditCandidate& record) { return record.guess == std::size_t{0}; };
  if (records.empty()) return {std::nullopt, {}, no_candidates};
  if (records.size() == 1) {
    if (records[0].unverified_name && !first_guess(records[0])) return {std::nullopt, {}, no_candidates};
    return {records[0].text, {}, {}};
  }
  std::erase_if(records, [](const TypoEditCandidate& record) { return record.unverified_name; });
  if (records.empty()) return {std::nullopt, {}, no_candidates};
  if (records.size() == 1) return {records[0].text, {}, {}};

  std::stable_sort(records.begin(), records.end(),
                   [](const TypoEditCandidate& a, const TypoEditCandidate& b) { return a.count > b.count; });
  const float best = static_cast<float>(records[0].count);
  const auto scaled = [&](const TypoEditCandidate& record) {
    return static_cast<float>(record.count) * profile.tie_ratio;
  };
  std::size_t chosen = 0;
  if (best == 0 || !(scaled(records[1]) < best)) {
    const auto settled = std::find_if(records.begin(), records.end(), [&](const TypoEditCandidate& record) {
      return first_guess(record) && scaled(record) >= best;
    });
    if (settled == records.end()) {
      return {std::nullopt, {}, "ничья по частоте, первой подсказки macOS нет среди лучших"};
    }
    chosen = static_cast<std::size_t>(settled - records.begin());
  }
  TypoChoice choice{records[chosen].text, {}, {}};
  for (std::size_t i = 0; i < records.size() && choice.alternatives.size() < profile.max_alternatives; ++i) {
    if (i == chosen) continue;
    if (first_guess(records[i]) || !profile.alternatives_first_guess_only) {
      choice.alternatives.push_back(records[i].text);
    }
  }
  return choice;
}

std::string typo_choice_explanation(const ScreenedWord& word, const std::vector<std::string>& guesses,
                                    const std::vector<std::string>& known) {
  std::vector<std::string> lines;
  typo_candidate_edits(word, guesses, known, &lines);
  std::string text = "подсказки macOS " + quoted_text_list(guesses, used_guesses(word, guesses)) + "; ";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "; ";
    text += lines[i];
  }
  return text;
}

}  // namespace pelko::layout_fix
