/*
 * Rewrites a text in two passes, each working on the string the one before it returned. The
 * address pass runs one whole-word replacement over the entire text for each table row, left to
 * right or right to left depending on the wanted address. The gender pass then cuts the text into
 * sentences at ".", "!" and "?", and in those that hold "я" it swaps past-tense endings word by
 * word. Everything is recognised by spelling alone, which is why a list of lookalike words is held
 * back.
 */
#include "terms/person_agreement/agreement.h"

#include <array>
#include <span>
#include <utility>
#include <vector>

#include "dictation/voice/keyed_text.h"
#include "text/code_points.h"
#include "text/pieces.h"
#include "text/segments.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::person_agreement {
namespace {

using Row = std::pair<std::string_view, std::string_view>;  // informal, formal

// No word stands in both columns and no column repeats a word, so the rows can run in sequence in
// either direction without one row changing what another wrote. A new row must keep this.
constexpr std::array<Row, 7> russian_address = {{
    {"ты", "вы"}, {"тебя", "вас"}, {"тебе", "вам"}, {"тобой", "вами"},
    {"твой", "ваш"}, {"твоя", "ваша"}, {"твои", "ваши"},
}};

constexpr std::array<Row, 7> ukrainian_address = {{
    {"ти", "ви"}, {"тебе", "вас"}, {"тобі", "вам"}, {"тобою", "вами"},
    {"твій", "ваш"}, {"твоя", "ваша"}, {"твої", "ваші"},
}};

// Nouns and short adjectives that merely look like past-tense verbs.
constexpr std::array<std::string_view, 18> unchanged_words = {
    "скала", "школа", "пчела", "смола", "метла", "стол", "угол", "игла", "зола",
    "мал",   "бел",   "цел",   "гол",   "зол",   "пол",  "вол",  "дол",  "юла",
};

// Every whole-word occurrence of `from` (any letter case) written as `to`.
std::string replace_words(std::string_view text, std::string_view from, std::string_view to) {
  // The text is compared through its keys but copied from its characters, so everything outside a
  // match keeps its letter case.
  const voice::KeyedText keyed(text);
  const std::u32string keys = voice::phrase_keys(from);
  const std::u32string replacement = text::to_code_points(to);
  std::u32string out;
  out.reserve(keyed.size());
  for (std::size_t i = 0; i < keyed.size();) {
    if (voice::matches_word_at(keyed, i, keys)) {
      out += replacement;
      // Jumps over the whole match, so its remaining characters are neither copied nor tested
      // again.
      i += keys.size();
    } else {
      out += keyed.chars[i++];
    }
  }
  return text::to_utf8(out);
}

// Judges one code point; convert_word passes the first one of each grapheme. ASCII symbols such as
// "$", "+" and "=" are not in the set, so a word ending in one keeps it in its core and no verb
// ending is found.
bool is_trailing_punctuation(char32_t c) {
  constexpr std::u32string_view single = U"!\"#%&'()*,-./:;?@[\\]_{}\u00A1\u00A7\u00AB\u00B6\u00B7\u00BB\u00BF\uFF1A\uFF1B\uFF1F\uFF20";
  if (single.find(c) != single.npos) return true;
  return (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E) || (c >= 0x2E00 && c <= 0x2E7F) ||
         (c >= 0x3001 && c <= 0x3003) || (c >= 0x300C && c <= 0x3011) || (c >= 0xFF01 && c <= 0xFF03) ||
         (c >= 0xFF05 && c <= 0xFF0A) || (c >= 0xFF0C && c <= 0xFF0F);
}

// The core without its last `count` graphemes.
std::string_view drop_graphemes(std::string_view core, const std::vector<std::size_t>& bounds, std::size_t count) {
  // The last bound is the end of the core, so stepping back `count` bounds gives the byte where
  // the dropped graphemes begin. "пошёл" has 6 bounds; with a count of 3 the cut is at bounds[2],
  // which leaves "по". The count must not exceed the graphemes of the core, or the index wraps
  // around.
  return core.substr(0, bounds[bounds.size() - 1 - count]);
}

// Splits the word into a core and its trailing punctuation, changes the ending of the core and
// puts the punctuation back. For the feminine, "пошёл," becomes "по" + "шла" + ",". Endings are
// tested on the lower-cased core but cut from the original, so the kept part retains its capitals.
std::string convert_word(std::string_view word, Gender gender) {
  const auto bounds = text::boundaries(word, text::Segmentation::grapheme);
  std::size_t core_graphemes = bounds.size() - 1;
  while (core_graphemes > 0 && is_trailing_punctuation(text::first_code_point(word.substr(bounds[core_graphemes - 1])))) {
    --core_graphemes;
  }
  const std::string_view core = word.substr(0, bounds[core_graphemes]);
  const std::string_view tail = word.substr(bounds[core_graphemes]);
  const std::vector<std::size_t> core_bounds(bounds.begin(), bounds.begin() + static_cast<std::ptrdiff_t>(core_graphemes) + 1);
  const std::string lowered = text::lower_case(core);
  // Cores of one or two graphemes come back as they were, and so do words made only of
  // punctuation, whose core is empty.
  if (core_graphemes <= 2) return std::string(word);
  for (const auto unchanged : unchanged_words) {
    if (lowered == unchanged) return std::string(word);
  }
  std::string converted;
  if (gender == Gender::feminine) {
    if (!lowered.ends_with("л")) return std::string(word);
    // The irregular endings have to be tested before the general rule, which would turn "пошёл"
    // into "пошёла".
    if (lowered.ends_with("шёл") || lowered.ends_with("шел")) {
      converted = std::string(drop_graphemes(core, core_bounds, 3)) + "шла";
    } else if (lowered.ends_with("вёл") || lowered.ends_with("вел")) {
      converted = std::string(drop_graphemes(core, core_bounds, 3)) + "вела";
    } else {
      converted = std::string(core) + "а";
    }
  } else {
    if (!lowered.ends_with("ла")) return std::string(word);
    // The prefix "вы" takes the stress, and "ё" is written only under stress: "вышла" gives
    // "вышел", but "пошла" gives "пошёл".
    const bool prefixed = lowered.starts_with("вы");
    if (lowered.ends_with("шла")) {
      converted = std::string(drop_graphemes(core, core_bounds, 3)) + (prefixed ? "шел" : "шёл");
    } else if (lowered.ends_with("вела")) {
      converted = std::string(drop_graphemes(core, core_bounds, 4)) + (prefixed ? "вел" : "вёл");
    } else {
      converted = drop_graphemes(core, core_bounds, 1);
    }
  }
  return converted + std::string(tail);
}

bool holds_first_person(std::string_view sentence) {
  const voice::KeyedText keyed(sentence);
  const std::u32string pronoun = voice::phrase_keys("я");
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    if (voice::matches_word_at(keyed, i, pronoun)) return true;
  }
  return false;
}

std::string convert_sentence(std::string_view sentence, Gender gender) {
  if (!holds_first_person(sentence)) return std::string(sentence);
  std::vector<std::string> words;
  // Only a space separates words here. Words joined by a tab or a line feed form one piece, of
  // which just the last ending is looked at.
  for (const auto word : text::split_at(sentence, ' ')) words.push_back(convert_word(word, gender));
  return text::joined(words, " ");
}

// Sentence marks are copied unchanged between the converted sentences. With the feminine, "Я был.
// Он был." becomes "Я была. Он был.", because the second sentence lacks "я".
std::string apply_gender(std::string_view text, Gender gender) {
  std::string converted;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find_first_of(".!?", start);
    converted += convert_sentence(text.substr(start, end == text.npos ? text.npos : end - start), gender);
    if (end == text.npos) break;
    converted += text[end];
    start = end + 1;
  }
  return converted;
}

}  // namespace

std::string apply_person_agreement(std::string_view text, std::string_view language, std::optional<Address> address,
                                   std::optional<Gender> gender) {
  std::span<const Row> rows;
  if (language == "ru") {
    rows = russian_address;
  } else if (language == "uk") {
    rows = ukrainian_address;
  } else {
    return std::string(text);
  }
  std::string result(text);
  if (address) {
    for (const auto& [informal, formal] : rows) {
      result = *address == Address::formal ? replace_words(result, informal, formal) : replace_words(result, formal, informal);
    }
  }
  if (gender) result = apply_gender(result, *gender);
  return result;
}

}  // namespace pelko::person_agreement
