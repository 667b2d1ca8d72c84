#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "layout_fix/typo/screened_word.h"

namespace pelko::layout_fix {

// One examined word that survived the examination.
struct TypoEditCandidate {
  std::optional<std::size_t> guess;  // the number of the host's guess it came from
  std::u32string letters;            // lower case
  std::string text;                  // as it would be written
  std::uint32_t count = 0;           // in the frequency list, 0 when absent
  bool unverified_name = false;      // a capitalised word for a lower-case one that the list lacks
  bool cut = false;                  // absent from the list and not rescued
};

// A chosen text with its alternatives, or none with the reason.
struct TypoChoice {
  std::optional<std::string> chosen;
  std::vector<std::string> alternatives;
  std::string reason;
};

// The host's guesses (the first `max_guesses`) and own candidates examined in order; `lines`, when
// given, receives one explanation line per examined word.
std::vector<TypoEditCandidate> typo_candidate_edits(const ScreenedWord& word, const std::vector<std::string>& guesses,
                                                    const std::vector<std::string>& known,
                                                    std::vector<std::string>* lines = nullptr);

TypoChoice single_candidate_verdict(const ScreenedWord& word, const std::vector<std::string>& guesses,
                                    const std::vector<std::string>& known);

std::string typo_choice_explanation(const ScreenedWord& word, const std::vector<std::string>& guesses,
                                    const std::vector<std::string>& known);

// The texts the language's frequency list holds, names capitalised; a ё spelling is dropped when its
// е spelling is listed too.
std::vector<std::string> typo_scorer_explain(const std::vector<std::string>& texts, std::uint8_t language);

// A measured value with one digit after the point, and a threshold in its shortest form ("4", "11.5").
std::string one_decimal(double value);
std::string shortest_decimal(double value);

}  // namespace pelko::layout_fix
