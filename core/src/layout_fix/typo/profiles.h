#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "layout_fix/layout_fix/layout.h"

namespace pelko::layout_fix {

// The typo decider's tuning for one language.
struct TypoProfile {
  std::optional<float> min_gain;       // how much an edit must lower the letter-combination cost
  std::optional<float> rare_min_gain;  // the same for a candidate the frequency list lacks
  unsigned min_len = 4;
  unsigned max_guesses = 5;
  unsigned max_generated = 512;
  unsigned max_alternatives = 1;
  bool allow_substitution = true;
  bool allow_insertion = true;
  bool allow_deletion = true;
  bool allow_transposition = true;
  float tie_ratio = 1.0f;
  bool insertion_needs_neighbour = false;
  bool typed_impossible = false;
  bool typed_in_freq_keeps = true;
  bool alternatives_first_guess_only = true;
  bool allow_names = true;
  bool no_local_variants = true;
  bool rare_cut = true;
  bool single_candidate_only = false;
};

enum class ProfileTable { standard, bold };

// The profile of a language (0 to 6) in one of the two tables.
const TypoProfile& typo_profile(ProfileTable table, std::uint8_t language);

// The scorer's own profile, the same for every language.
const TypoProfile& scorer_profile();

// 0 lower case, 1 capitalised, 2 all capitals, mixed case or no letter at all.
enum CaseClass : std::uint8_t { lower_case = 0, capitalised = 1, mixed_case = 2 };

CaseClass case_class(std::u32string_view chars);

std::size_t count_letters(std::u32string_view chars);

// A word sign (apostrophe and hyphen forms) or a letter of the language's alphabet.
bool is_language_letter(char32_t c, std::uint8_t language);

}  // namespace pelko::layout_fix
