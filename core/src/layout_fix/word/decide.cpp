/*
 * Decides what to do with one finished word: keep it, replace it or ask the judge. decide_word
 * tries the file name reading, then the symbols reading, then the options built by word_rules,
 * then the context answer, and the first stage with an answer wins. Each option gets a verdict
 * from the host's spell checker answers, the frequency tables and the score gain, and the best
 * option of each verdict is kept. A missing host answer differs from a "no" throughout, so tests
 * such as "!= false" are deliberate three-way tests.
 */
#include "layout_fix/word/decide.h"

#include <algorithm>
#include <map>

#include "json/keys.h"
#include "layout_fix/history/history.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/score/tables.h"
#include "layout_fix/short_rule/short_rule.h"
#include "layout_fix/word/answer.h"
#include "layout_fix/word/file_name.h"
#include "layout_fix/word/symbols.h"
#include "layout_fix/word_request/word_request.h"
#include "layout_fix/word_shape/word_shape.h"
#include "text/code_points.h"
#include "text/unicode.h"

namespace pelko::layout_fix {
namespace {

const json::Value keep{{"action", "keep"}};

// The best replace option wins over the best ask option; ask counts only when no option is to be
// replaced and no correction applies.
enum class Verdict { reject, ask, replace };
// Separates a table entry marked as capitalised from a plain one: only a plain entry helps a
// conversion in cross_cyrillic_verdict.
enum class FrequencyClass { lower, capital, absent };

// The host's first answer for each (language, word), as the list sends them.
using FirstAnswers = std::map<TaggedWord, bool>;

// emplace leaves an existing entry alone, so of two answers for the same word and language the
// earlier one holds. Answers with a language code that cannot be read are dropped.
FirstAnswers first_answers(const std::vector<KnownAnswer>& known) {
  FirstAnswers answers;
  for (const auto& answer : known) {
    if (const auto language = language_from_code(answer.language)) answers.emplace(TaggedWord{*language, answer.word}, answer.known);
  }
  return answers;
}

// Gives nullopt when the host has said nothing about the word, which callers must not mix up with
// an answer of false.
std::optional<bool> first_answer(const FirstAnswers& answers, std::uint8_t language, const std::string& word) {
  const auto found = answers.find({language, word});
  return found == answers.end() ? std::nullopt : std::optional<bool>(found->second);
}

bool listed_english(const std::string& lower) {
  return frequency_lookup(en, lower) || is_frequent_word(en, text::to_code_points(lower)) || is_file_extension(lower);
}

// A listed piece passes at once. For three or more bytes a host answer on the whole piece is
// final, even a "no", and the camel case parts are not tried. Without one, each part must be
// listed or confirmed. Parts of one or two letters can pass only by being listed, since
// file_name_parts puts no question about them.
bool piece_passes(const FirstAnswers& answers, const std::string& piece) {
  const std::string lower = ascii_lowered(piece);
  if (listed_english(lower)) return true;
  if (lower.size() >= 3) {
    if (const auto known = first_answer(answers, en, lower)) return *known;
  }
  const auto parts = camel_case_parts(piece);
  return !parts.empty() && std::all_of(parts.begin(), parts.end(), [&](const std::string& part) {
    const std::string q = ascii_lowered(part);
    return listed_english(q) || (q.size() >= 3 && first_answer(answers, en, q) == true);
  });
}

std::string char_text(const std::optional<char32_t>& c) { return c ? text::to_utf8(std::u32string(1, *c)) : ""; }

// Returns keep as soon as one proof is lacking, and nullopt only when the typed core is not among
// the checks. English checks carry the tag en, so the first check tagged with the name's own
// language is the typed core itself.
std::optional<json::Value> file_name_answer(const WordRequest& request, const FileNameReading& name) {
  const auto own = std::find_if(name.checks.begin(), name.checks.end(),
                                [&](const TaggedWord& check) { return check.first == name.language; });
  if (own == name.checks.end()) return std::nullopt;
  const FirstAnswers answers = first_answers(request.known);
  // Only an explicit "no" for the typed core lets the replacement go on; a "yes" and a missing
  // answer both keep the word.
  if (first_answer(answers, name.language, own->second) != false) return keep;
  // The list is empty when the name was accepted by its English shape, and then the "no" above is
  // enough.
  for (const auto& piece : name.pieces) {
    if (!piece_passes(answers, piece)) return keep;
  }
  // The boundary character is added to both the old and the new text, so the edit leaves it as it
  // was.
  const std::string boundary = char_text(name.boundary_char);
  return text_edit_answer(name.typed_core + name.typed_tail + boundary, name.english_core + name.english_tail + boundary);
}

// A confirmed core of three or more characters is kept; a shorter one is edited even when the host
// knows it. Here one "yes" among the answers is enough, whereas first_answers lets the earliest
// decide.
json::Value symbols_answer(const WordRequest& request, const SymbolsReading& reading) {
  const std::string form = lowercase_word_string(reading.core);
  const bool known = std::any_of(request.known.begin(), request.known.end(), [&](const KnownAnswer& answer) {
    return answer.known && answer.word == form && language_from_code(answer.language) == reading.language;
  });
  if (reading.core.size() >= 3 && known) return keep;
  const std::string boundary = char_text(reading.boundary_char);
  return text_edit_answer(format_edit_note(reading, text::to_utf8(reading.core)) + boundary,
                          format_edit_note(reading, reading.symbols) + boundary);
}

// Gathers the words a two-letter English word may be a slip of: the entries of the short word list
// with exactly two code points, then a fixed set of abbreviations. Repeats are not removed.
std::vector<std::u32string> two_letter_words() {
  std::vector<std::u32string> words;
  for (const auto& word : short_word_list(en)) {
    std::u32string chars = text::to_code_points(word);
    if (chars.size() == 2) words.push_back(std::move(chars));
  }
  for (const auto* word : {U"vs", U"db", U"kb", U"ps", U"js", U"ts", U"ui", U"ux", U"qa", U"ai", U"ml", U"os", U"id",
                           U"ok", U"pr", U"ci", U"cd", U"io", U"ye"}) {
    words.emplace_back(word);
  }
  return words;
}

// A word that is absent and a word the host has not answered for both give nullopt.
std::optional<bool> known_of(const WordRuleState& state, std::uint8_t language, const std::optional<std::string>& word) {
  return word ? known_flag(state.known_flags, language, *word) : std::nullopt;
}

// A reading confirmed by the host ranks 2, one known only as a short word 1, and the rest 0.
// preferred_alternative compares against the same numbers.
int rank(const WordRuleState& state, const WordOption& option) {
  if (option_known_answer(state, option) == 1) return 2;
  return option.short_known ? 1 : 0;
}

FrequencyClass frequency_class(std::uint8_t language, std::u32string_view word) {
  const auto found = frequency_lookup(language, text::to_utf8(word));
  if (!found) return FrequencyClass::absent;
  return found->capitalised ? FrequencyClass::capital : FrequencyClass::lower;
}

FrequencyClass frequency_class(std::uint8_t language, const std::string& word) {
  return frequency_class(language, text::to_code_points(word));
}

// Weighs a conversion by length and score gain; ka is the host's answer for the conversion and tk
// the one for the typed word. A typed word the host knows is never converted here.
Verdict general_verdict(const WordOption& o, int ka, std::optional<bool> tk) {
  const float g = o.score_gain;
  if (tk == true) return Verdict::reject;
  // Below five letters there is no asking: the conversion must be confirmed, gain at least 10, and
  // the typed word must be implausible or hold a special letter.
  if (o.converted_length < 5) {
    const bool strong = ka == 1 && g >= 10.0f;
    return strong && (o.typed_implausible || o.special_letter) ? Verdict::replace : Verdict::reject;
  }
  const bool long_word = o.converted_length >= 7;
  // A longer confirmed word needs less gain. With a plausible typed word and a gain of 4, six
  // letters give ask (4 is under 10 but not under -5), while seven letters give replace (4 is over
  // 0).
  if (ka == 1) {
    if (o.typed_implausible || g >= (long_word ? 0.0f : 10.0f)) return Verdict::replace;
    return g >= (long_word ? -15.0f : -5.0f) ? Verdict::ask : Verdict::reject;
  }
  // Without confirmation the typed word must at least be implausible. A gain of 20 then rejects a
  // five-letter word, whose limit is 25, but passes a seven-letter one, whose limit is 15; that is
  // replaced when technical and asked about otherwise.
  if (!o.typed_implausible) return Verdict::reject;
  if (g >= 90.0f) return Verdict::replace;
  if (g >= (long_word ? 15.0f : 25.0f)) return o.technical ? Verdict::replace : Verdict::ask;
  return Verdict::reject;
}

// Judges a conversion between Russian and Ukrainian, where both readings are Cyrillic. The
// conversion must be confirmed by the host and the typed word must not be.
Verdict cross_cyrillic_verdict(const WordRuleState& state, const WordOption& o, int ka, std::optional<bool> tk) {
  bool typo = false;
  if (o.typed_span_form) {
    const TaggedWord key{state.active_language, *o.typed_span_form};
    const auto correction = state.corrections.find(key);
    const auto positions = state.checks.find(key);
    // When the typed word has a stored correction that differs from the conversion and lies one
    // neighbouring key away, it counts as a slip within its own language and is not converted.
    if (correction != state.corrections.end() && positions != state.checks.end() &&
        text::lower_case(correction->second) != text::lower_case(o.converted_form)) {
      typo = one_adjacent_key_apart(text::to_code_points(*o.typed_span_form), positions->second,
                                    text::to_code_points(correction->second), state.letter_keys);
    }
  }
  if (tk == true || ka != 1 || typo) return Verdict::reject;
  const float g = o.score_gain;
  // Reached with a gain under 5. A negative gain rejects; from 0 up the judge is asked only when
  // the Latin reading has no score or a higher one than the conversion. A gain of 3 with scores 40
  // for the conversion and 35 for Latin is rejected.
  const auto ask_test = [&] {
    if (g < 0.0f) return Verdict::reject;
    return !o.latin_reading_scored || o.converted_score < o.latin_reading_score ? Verdict::ask : Verdict::reject;
  };
  // After an explicit "no" for the typed word the tables may replace the gain: a gain of -3 still
  // gives replace when the conversion has a plain entry and the typed word has none. With no host
  // answer the tables are not consulted.
  if (tk == false) {
    const bool listed = frequency_class(o.language, o.converted_form) == FrequencyClass::lower &&
                        frequency_class(state.active_language, o.typed_span) == FrequencyClass::absent;
    if (listed || o.typed_implausible || g >= 5.0f) return Verdict::replace;
    return ask_test();
  }
  if (g >= 5.0f || o.typed_implausible) return Verdict::replace;
  return ask_test();
}

// Runs the vetoes first, then the rules for one to four letters, and leaves the score thresholds
// for what remains. n is the letter count of the whole trimmed word, while m counts only the
// letters this option converts.
Verdict option_verdict(const WordRuleState& state, const WordOption& o, bool two_letter_typo, std::size_t n) {
  const int ka = option_known_answer(state, o);
  const std::optional<bool> tk = known_of(state, state.active_language, o.typed_span_form);
  const std::size_t m = letters_without_apostrophes(o.typed_span);
  // The slip was found for the whole two-letter word, so it vetoes only options whose span has
  // that length.
  if (two_letter_typo && o.typed_span.size() == n) return Verdict::reject;
  if (ka != 1 && o.converted_impossible && !o.short_known) return Verdict::reject;
  const bool cross_cyrillic = state.active_language != en && o.language != en && state.active_language != o.language;
  if (m >= 1 && m <= 4) {
    const bool word_as_typed = short_word_rule(o.typed_span, state.active_language, tk);
    // Three or four letters may be settled here, but otherwise go on to the score thresholds. One
    // or two letters end in this block, because they never get as far as the gain.
    if (m >= 3) {
      if (word_as_typed) return Verdict::reject;
      if (o.short_known) return Verdict::replace;
    } else {
      // A single letter is converted only from a Cyrillic layout to English or from Russian to
      // Ukrainian, and in the second case not when it is Э or э.
      if (m == 1) {
        const bool latin_for_cyrillic = o.language == en && state.active_language != en;
        const bool ukrainian_for_russian = o.language == uk && state.active_language == ru &&
                                           o.typed_span.find_first_of(U"Ээ") == std::u32string::npos;
        if (!latin_for_cyrillic && !ukrainian_for_russian) return Verdict::reject;
      }
      return !word_as_typed && o.short_known ? Verdict::replace : Verdict::reject;
    }
  }
  return cross_cyrillic ? cross_cyrillic_verdict(state, o, ka, tk) : general_verdict(o, ka, tk);
}

// Orders by rank, then lower layout index, then fewer characters cut off, then higher gain. On a
// full tie the result is false, so the option met earlier stays.
bool beats_for_replace(const WordRuleState& state, const WordOption& a, const WordOption& b) {
  const int ra = rank(state, a), rb = rank(state, b);
  if (ra != rb) return ra > rb;
  if (a.layout_index != b.layout_index) return a.layout_index < b.layout_index;
  if (a.lead + a.trail != b.lead + b.trail) return a.lead + a.trail < b.lead + b.trail;
  return a.score_gain > b.score_gain;
}

// Rank plays no part here, and the trailing cut counts only when the word ended with a space.
bool beats_for_ask(const WordRuleState& state, const WordOption& a, const WordOption& b) {
  if (a.layout_index != b.layout_index) return a.layout_index < b.layout_index;
  const std::size_t ta = state.boundary_is_space ? a.trail : 0, tb = state.boundary_is_space ? b.trail : 0;
  if (ta != tb) return ta < tb;
  return a.score_gain > b.score_gain;
}

// The first option with the smallest layout index among those that pass.
template <class Test>
const WordOption* first_smallest_index(const std::vector<WordOption>& options, Test test) {
  const WordOption* best = nullptr;
  for (const auto& option : options) {
    if (test(option) && (best == nullptr || option.layout_index < best->layout_index)) best = &option;
  }
  return best;
}

// Returns nullopt when the options settle nothing, which lets decide_word try the context answer.
// The pointers used here point into state.options and hold only as long as state does.
std::optional<json::Value> decide_by_options(const WordRuleState& state, bool sentence_head) {
  if (state.options.empty() || reading_known_or_technical(state)) return std::nullopt;
  // Must come before the short word and typo checks, since either of them can end the method with
  // no answer.
  if (sentence_head) {
    const auto* cut = first_smallest_index(state.options, [&](const WordOption& o) { return punctuation_cut_option_ok(state, o); });
    if (cut != nullptr) return option_replace_answer(state, *cut);
  }
  const std::size_t n = letters_without_apostrophes(state.trimmed_word);
  bool two_letter_typo = false;
  if (n >= 1 && n <= 4) {
    const std::optional<bool> known = known_of(state, state.active_language, state.lower_case_word);
    // A near miss does not end the method; it is passed to option_verdict, so options with a span
    // of another length can still win.
    if (n == 2 && state.active_language == en) {
      two_letter_typo = two_letter_near_miss(two_letter_words(), state.trimmed_word, state.trimmed_key_positions,
                                             state.letter_keys);
    }
    if (short_word_rule(state.trimmed_word, state.active_language, known)) return std::nullopt;
  }
  if (typo_correction_preferred(state)) return std::nullopt;

  const WordOption* replace = nullptr;
  const WordOption* ask = nullptr;
  for (const auto& option : state.options) {
    switch (option_verdict(state, option, two_letter_typo, n)) {
      case Verdict::reject: break;
      case Verdict::replace:
        if (replace == nullptr || beats_for_replace(state, option, *replace)) replace = &option;
        break;
      case Verdict::ask:
        if (ask == nullptr || beats_for_ask(state, option, *ask)) ask = &option;
        break;
    }
  }
  if (replace != nullptr) {
    // A repaired spelling goes before a replacement the host has not confirmed, but not before a
    // confirmed one.
    if (option_known_answer(state, *replace) != 1) {
      if (auto answer = correction_answer(state)) return answer;
    }
    const WordOption* alternative = nullptr;
    if (state.preferred_cyrillic && *state.preferred_cyrillic != replace->layout_id) {
      alternative = preferred_alternative(state, *state.preferred_cyrillic, *replace);
    }
    return option_replace_answer(state, alternative != nullptr ? *alternative : *replace);
  }
  // With nothing to replace, a correction is still tried before the judge is troubled.
  if (auto answer = correction_answer(state)) return answer;
  if (ask != nullptr) {
    // The first request has no judge answer, so the two texts go out as "a" (typed) and "b"
    // (converted). When a request brings the answer "B", the conversion is applied; another answer
    // falls through to nullopt.
    if (!state.judge) {
      return json::Value{{"action", "askJudge"}, {"a", text::to_utf8(ask->typed_span)}, {"b", text::to_utf8(ask->converted)}};
    }
    if (*state.judge == "B") return option_replace_answer(state, *ask);
  }
  return std::nullopt;
}

}  // namespace

bool punctuation_cut_option_ok(const WordRuleState& state, const WordOption& o) {
  // An option of the same layout that converts the word uncut rules this one out.
  const bool uncut_exists = std::any_of(state.options.begin(), state.options.end(), [&](const WordOption& other) {
    return other.layout_id == o.layout_id && other.lead == 0 && other.trail == 0;
  });
  if (uncut_exists || state.active_language != en || o.language == en) return false;
  const std::size_t letters = letters_without_apostrophes(o.typed_span);
  if (letters < 2 || letters > 4 || o.lead != 0 || o.trail != 1) return false;
  // two_letter_near_miss below is given the span together with the key positions of the whole
  // trimmed word, so the two must match in length.
  if (o.typed_span.size() != state.trimmed_key_positions.size()) return false;
  // Trailing white space is dropped first, so a replacement ending in a comma and a space is
  // judged by the comma.
  std::u32string replacement = text::to_code_points(o.replacement);
  while (!replacement.empty() && text::is_white_space(replacement.back())) replacement.pop_back();
  if (replacement.empty() || std::u32string_view(U"!,?").find(replacement.back()) == std::u32string_view::npos) {
    return false;
  }
  // Two tests must agree on each side: the typed word is neither frequent nor common in English,
  // and the conversion is both in its own language. A near miss of a two-letter interjection is
  // left alone.
  return !is_frequent_word(en, o.typed_span) && is_rare_or_unknown_word(en, o.typed_span) &&
         is_frequent_word(o.language, o.converted) && is_common_word(o.language, o.converted) &&
         !two_letter_near_miss(two_letter_interjections(), o.typed_span, state.trimmed_key_positions, state.letter_keys);
}

std::optional<json::Value> correction_answer(const WordRuleState& state) {
  if (!state.lower_case_word || state.suggestion_check) return std::nullopt;
  // Needs an explicit "no" for the typed word; a missing answer is not enough.
  if (known_flag(state.known_flags, state.active_language, *state.lower_case_word) != false) return std::nullopt;
  const auto* option = first_smallest_index(state.options, [&](const WordOption& o) {
    return o.suggestion && option_known_answer(state, o) == 0;
  });
  if (option == nullptr) return std::nullopt;
  const std::string converted = text::to_utf8(option->converted);
  // The suggestion takes the place of the converted word and what follows it stays: with "helo"
  // converted, "hello" suggested and "helo, " as replacement, the result is "hello, ". Both
  // strings are UTF-8, so the size in bytes cuts at the right place.
  if (!option->replacement.starts_with(converted)) return std::nullopt;
  const auto look_back = look_back_conversion(state.history_match, option->layout_id, option->language,
                                              state.active_language, state.known_flags, true);
  return replace_answer(state, look_back, *option->suggestion + option->replacement.substr(converted.size()),
                        option->layout_id);
}

const WordOption* preferred_alternative(const WordRuleState& state, const std::string& preferred_id,
                                        const WordOption& chosen) {
  // The other option must be at least as well proven: a confirmed choice needs a confirmed one, a
  // short known choice needs rank 1. A choice with neither proof also demands 2, so it yields only
  // to a confirmed option.
  const int floor = option_known_answer(state, chosen) == 1 ? 2 : (chosen.short_known ? 1 : 2);
  for (const auto& option : state.options) {
    if (option.layout_id == preferred_id && option.lead == chosen.lead && option.trail == chosen.trail &&
        rank(state, option) >= floor) {
      return &option;
    }
  }
  return nullptr;
}

json::Value decide_word(const json::Value& value) {
  const WordRequest request = read_word_request(value);
  if (const auto name = file_name_rule(request)) {
    if (auto answer = file_name_answer(request, *name)) return *answer;
  }
  // A symbols reading is final, while a file name reading without an answer lets the later stages
  // run.
  if (const auto symbols = symbols_rule(request)) return symbols_answer(request, *symbols);
  const WordRuleState state = word_rules(request);
  if (state.skip_reason) return keep;
  if (auto answer = decide_by_options(state, sentence_head(value))) return *answer;
  if (auto answer = context_answer(state)) return *answer;
  return keep;
}

}  // namespace pelko::layout_fix
