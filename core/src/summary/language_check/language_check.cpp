/*
 * Judges whether a text is in the expected language, first by the script of its letters and then,
 * for Russian and Ukrainian, by its words. The second step is needed because both share the
 * Cyrillic script. language_ratio gives a graded result, while in_wrong_language reports a text
 * only on clear evidence and passes short or undecided ones.
 */
#include "summary/language_check/language_check.h"

#include <algorithm>
#include <span>
#include <string>
#include <unordered_set>

#include "text/unicode.h"
#include "text/utf8.h"
#include "translation/cyrillic_language/decisive.h"

namespace pelko::summary {
namespace {

// Both marker lists are compared with lower-cased whole words, so entries must be lower case, and
// each inflected form needs its own entry.
constexpr std::string_view ukrainian_markers[] = {
    "що",        "але",       "вже",        "цей",        "щоб",        "було",       "були",    "якщо",
    "після",     "реліз",     "також",      "проєкт",     "термін",     "зустріч",    "проєкту", "рішення",
    "вирішили",  "погодили",  "потрібно",   "учасники",   "необхідно",  "затвердила", "затвердили",
    "обговорили", "обговорення", "відповідальний"};

constexpr std::string_view russian_markers[] = {
    "уже",        "что",        "было",       "были",     "если",     "срок",      "этот",
    "нужно",      "после",      "релиз",      "также",    "чтобы",    "проект",    "решили",
    "встреча",    "встречи",    "проекта",    "решение",  "обсудили", "утвердила", "утвердили",
    "необходимо", "обсуждение", "обсуждения", "ответственный"};

bool listed(std::span<const std::string_view> markers, std::string_view word) {
  return std::find(markers.begin(), markers.end(), word) != markers.end();
}

bool is_language_cyrillic(std::string_view language) { return language == "ru" || language == "uk"; }

bool is_latin_letter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }
bool is_cyrillic_letter(char32_t c) { return c >= 0x0400 && c <= 0x04FF; }

struct ScriptCounts {
  // Counts letters of every script, so latin and cyrillic together can be less than this.
  std::size_t letters = 0;
  std::size_t latin = 0;
  std::size_t cyrillic = 0;
};

ScriptCounts count_scripts(std::string_view text) {
  ScriptCounts counts;
  for (std::size_t offset = 0; offset < text.size();) {
    const char32_t c = text::next_code_point(text, offset);
    if (!text::is_alphabetic(c)) continue;
    ++counts.letters;
    if (is_latin_letter(c)) ++counts.latin;
    if (is_cyrillic_letter(c)) ++counts.cyrillic;
  }
  return counts;
}

// The whole must not be zero; callers rule that out before dividing.
double share(std::size_t part, std::size_t whole) { return static_cast<double>(part) / static_cast<double>(whole); }

// The distinct words of a text, lower-cased; a word is a maximal run of letters.
std::unordered_set<std::string> distinct_words(std::string_view text) {
  std::unordered_set<std::string> words;
  std::size_t start = 0;
  // Reading a letter moves the offset on, while "at" keeps the position before it. At a non-letter
  // or the end, the bytes from start to "at" form a word; start then moves past the separator. The
  // end is handled by the same pass, so a final word is not lost.
  for (std::size_t offset = 0;;) {
    const std::size_t at = offset;
    const bool letter = offset < text.size() && text::is_alphabetic(text::next_code_point(text, offset));
    if (letter) continue;
    if (at > start) words.insert(text::lower_case(text.substr(start, at - start)));
    if (at >= text.size()) return words;
    start = offset;
  }
}

}  // namespace

std::optional<double> cyrillic_word_share(std::string_view text, std::string_view language) {
  std::size_t ukrainian_markers_seen = 0, russian_markers_seen = 0, ukrainian_letters = 0, russian_letters = 0;
  // Words are distinct, so repeating one does not add weight. A marker is counted as a marker
  // only, and the letter test is tried just for words on neither list.
  for (const auto& word : distinct_words(text)) {
    if (listed(russian_markers, word)) {
      ++russian_markers_seen;
    } else if (listed(ukrainian_markers, word)) {
      ++ukrainian_markers_seen;
    } else if (const auto decided = cyrillic_language::decisive_cyrillic_language(word)) {
      ++(*decided == "uk" ? ukrainian_letters : russian_letters);
    }
  }
  // A marker word of one language outweighs a single letter-word of the other.
  const std::size_t ukrainian =
      ukrainian_markers_seen == 0 && russian_markers_seen > 0 && ukrainian_letters < 2
          ? 0
          : ukrainian_markers_seen + ukrainian_letters;
  const std::size_t russian = russian_markers_seen == 0 && ukrainian_markers_seen > 0 && russian_letters < 2
                                  ? 0
                                  : russian_markers_seen + russian_letters;
  const std::size_t total = ukrainian + russian;
  // A single letter-word without any marker is too little to decide on, whereas a single marker is
  // enough.
  if (total == 0 || (total == 1 && ukrainian_markers_seen + russian_markers_seen == 0)) return std::nullopt;
  return share(language == "uk" ? ukrainian : russian, total);
}

LanguageRatio language_ratio(std::string_view text, std::string_view language) {
  const auto counts = count_scripts(text);
  // A text without letters, such as one of digits, counts as matching; this also keeps the
  // division below from a zero total.
  if (counts.letters == 0) return {1.0, true};
  const bool cyrillic = is_language_cyrillic(language);
  double ratio = share(cyrillic ? counts.cyrillic : counts.latin, counts.letters);
  if (cyrillic) {
    // The word share can only lower the ratio: a fully Cyrillic text scores 1 by script, yet drops
    // to 0 for "uk" if all its deciding words are Russian.
    if (const auto words = cyrillic_word_share(text, language)) ratio = std::min(ratio, *words);
  }
  return {ratio, ratio >= language_threshold};
}

bool in_wrong_language(std::string_view text, std::string_view language) {
  const auto counts = count_scripts(text);
  if (counts.letters < fewest_checked_letters) return false;
  // For other languages only Cyrillic letters count against the text, so Latin-script languages
  // are not told apart.
  if (!is_language_cyrillic(language)) return share(counts.cyrillic, counts.letters) > language_threshold;
  if (share(counts.latin, counts.letters) > language_threshold) return true;
  const auto words = cyrillic_word_share(text, language);
  // Undecided words give no share, and the text is then not reported.
  return words && *words < language_threshold;
}

}  // namespace pelko::summary
