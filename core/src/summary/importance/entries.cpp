/*
 * Asks a model to score facts from 1 to 5 and parses its answer into one score or null per fact.
 * The parser does not accept the lowest score as it stands: checked_score raises a 1 to 2 unless
 * the fact's kind, length and wording all mark it as minor. The word tables serve that check
 * alone, through has_signal_word.
 */
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "json/entry.h"
#include "pelko_core.h"
#include "summary/fact_passes/fact_passes.h"
#include "summary/token_meter/token_meter.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::summary {
namespace {

using json::Keys;
using json::Value;

constexpr std::string_view importance_instructions =
    "You rate how much each numbered fact from a meeting matters to a person who did NOT attend and only reads the "
    "summary. For each fact you get the transcript lines it comes from. Score 1 to 5. 5 = a key outcome: a decision, "
    "an agreed plan, a task with an owner or date, a serious problem or risk, a main topic of the meeting. 4 = an "
    "important supporting point that explains an outcome. 3 = a concrete detail worth keeping. 2 = a minor detail. "
    "1 = drop it: greetings, thanks, goodbyes, who joined or left, camera, microphone or connection problems, asking "
    "whether the recording is on, self-corrections, agreeing without content (\"okay\", \"I see\"), vague filler such "
    "as \"the speaker asks a question\" or \"the participants discuss things\", and anything that would not change "
    "what a reader knows about the project. Answer with ONLY one line per fact in the form `<fact number> <score>`, "
    "for example `0 4`. Nothing else.";

// A fact under this many words may keep the score 1.
constexpr std::uint64_t minor_fact_max_words = 9;

// Compared with whole lower-cased words, so entries must be lower case: "one" matches "One" but
// not "someone".
constexpr std::array<std::string_view, 59> importance_number_words = {
    "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "twenty", "thirty", "forty",
    "fifty", "sixty", "seventy", "eighty", "ninety", "hundred", "thousand", "percent", "tomorrow", "один", "одна",
    "одно", "два", "две", "три", "четыре", "пять", "шесть", "семь", "восемь", "девять", "десять", "двадцать",
    "тридцать", "сорок", "пятьдесят", "шестьдесят", "семьдесят", "восемьдесят", "девяносто", "сто", "дві", "чотири",
    "п'ять", "шість", "сім", "вісім", "дев'ять", "двадцять", "тридцять", "п'ятдесят", "шістдесят", "сімдесят",
    "вісімдесят", "дев'яносто", "завтра"};

// Compared with the start of each lower-cased word, so "тест" also catches "тестирование". The
// stated size must equal the number of stems: a spare slot would hold an empty stem, every word
// would start with it, and no fact containing a word could keep the score 1.
constexpr std::array<std::string_view, 44> importance_signal_stems = {
    "доступ", "access", "репозитор", "repositor", "тест", "test", "интеграц", "інтеграц", "integration",
    "результат", "result", "срок", "термін", "deadline", "задач", "завдан", "task", "решен", "рішен", "decid",
    "договор", "домов", "agree", "отправ", "відправ", "send", "проверь", "перевір", "check", "процент", "відсот",
    "недел", "тижд", "week", "понедел", "вторник", "сред", "четверг", "пятниц", "monday", "tuesday", "wednesday",
    "thursday", "friday"};

bool has_numeric(std::string_view text) {
  for (std::size_t offset = 0; offset < text.size();) {
    const char32_t c = text::next_code_point(text, offset);
    // Alphanumeric but not alphabetic leaves the digits and other numerics, such as "5".
    if (text::is_alphanumeric(c) && !text::is_alphabetic(c)) return true;
  }
  return false;
}

// Whether a word of the text names a number, a day or a task.
bool has_signal_word(std::string_view text) {
  const std::string lowered = text::lower_case(text);
  const auto signals = [](std::string_view word) {
    return std::find(importance_number_words.begin(), importance_number_words.end(), word) !=
               importance_number_words.end() ||
           std::any_of(importance_signal_stems.begin(), importance_signal_stems.end(),
                       [&](std::string_view stem) { return word.starts_with(stem); });
  };
  std::string word;
  // Tests the word gathered so far and clears it in either case, so the next word starts empty.
  // Runs of separators give an empty word, which never counts.
  const auto ends_signal_word = [&] {
    const bool hit = !word.empty() && signals(word);
    word.clear();
    return hit;
  };
  for (std::size_t offset = 0; offset < lowered.size();) {
    const std::size_t start = offset;
    const char32_t c = text::next_code_point(lowered, offset);
    // The apostrophe counts as part of a word so that entries such as "п'ять" can match whole.
    if (c == '\'' || text::is_alphabetic(c)) {
      word.append(lowered, start, offset - start);
    } else if (ends_signal_word()) {
      return true;
    }
  }
  // The last word has no separator after it, so it is tested here.
  return ends_signal_word();
}

// A score of 1 stands only for a short plain topic or open question.
std::int64_t checked_score(std::int64_t score, const std::string& kind, const std::string& text) {
  if (score != 1) return score;
  // All conditions must hold, and the word tests run only for the two kinds that may be minor. A
  // decision scored 1 becomes 2 whatever its text; a short topic that names "Friday" also becomes
  // 2.
  const bool may_be_minor = (kind == "topic" || kind == "openQuestion") && !has_numeric(text) &&
                            word_tokens(text) <= minor_fact_max_words && !has_signal_word(text);
  return may_be_minor ? 1 : 2;
}

Value importance_prompt_answer(const Keys& keys) {
  return {{"instructions", importance_instructions}, {"userMessage", fact_listing(keys.find("facts"), true)}};
}

Value importance_parse_answer(const Keys& keys) {
  const auto answer = keys.required<json::Text>("answer");
  const auto* facts = keys.find("facts");
  if (facts == nullptr || !facts->is_array()) throw json::Refused{};
  // Sized by the facts in the request itself, so the slots and the listing sent in the prompt
  // share their numbering.
  Value scores = null_slots(facts->size());
  std::vector<bool> claimed(facts->size(), false);
  bool any_numbered = false;
  for_each_answer_line(answer, true, [&](std::string_view line) {
    const auto number = take_fact_number(line);
    if (!number) return;
    const std::size_t offset = skip_separators(line);
    // For "12 4" the number 12 is already cut off and the separator skipped, leaving "4" at the
    // offset. A lone "14" is read as a fact number with no score and is skipped.
    if (offset == line.size() || line[offset] < '1' || line[offset] > '5') return;
    std::size_t after = offset + 1;
    // The score must stand alone: "0 45" and "0 4th" are skipped, while "0 4/5" counts as 4.
    if (after < line.size() && is_letter_or_digit(text::next_code_point(line, after))) return;
    // A well-formed line counts even if its number is out of range or already claimed, so such an
    // answer gives nulls where one with no well-formed line is refused.
    any_numbered = true;
    if (*number >= facts->size() || claimed[*number]) return;
    claimed[*number] = true;
    // The fact is read only once a line claims it, so the kind and text of a fact that the answer
    // does not mention are not checked.
    const Keys fact((*facts)[*number]);
    scores[*number] = checked_score(line[offset] - '0', fact.required<json::Text>("kind"),
                                    fact.required<json::Text>("text"));
  });
  if (!any_numbered) throw json::Refused{};
  return {{"importance", scores}};
}

}  // namespace
}  // namespace pelko::summary

extern "C" {

char* pelko_summary_importance_prompt(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::importance_prompt_answer);
}

char* pelko_summary_importance_parse(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::importance_parse_answer);
}

}
