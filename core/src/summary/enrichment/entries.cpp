/*
 * Builds a prompt that asks a model to sharpen facts taken from a transcript, and reads the answer
 * back into one slot per fact. The two exported functions hand their request and a handler to
 * answer_keys. A fact is identified by its number, used as a zero-based index into "facts", so the
 * parse request must list the facts in the order the model saw them. A rewrite fills its slot once
 * its line form, number, length and script pass; otherwise the slot stays null.
 */
#include <string>
#include <string_view>
#include <vector>

#include "json/entry.h"
#include "pelko_core.h"
#include "summary/fact_passes/fact_passes.h"
#include "summary/presets/presets.h"
#include "text/trim.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::summary {
namespace {

using json::Keys;
using json::Value;

// Counted in code points rather than bytes, so two-byte Cyrillic letters do not halve the limit.
constexpr std::size_t max_rewrite_code_points = 400;

std::string enrichment_instructions(std::string_view language) {
  std::string text =
      "You improve facts extracted from a meeting transcript. For each numbered fact you get the transcript lines it "
      "cites, with neighbouring lines. Rewrite the fact as ONE sentence in ";
  text.append(language);
  text += " that states the concrete claim: what exactly was said, decided or asked; who does it if a person is "
          "named; the date, number or condition if given; whether it is already done or only planned. Write in ";
  text.append(language);
  text += " even when the lines and the fact are in another language. Use ONLY what the lines say, never add "
          "anything. Vague facts such as \"the participants discuss X\" or \"the speaker asks a question\" must "
          "become concrete. Examples of the change (invented for illustration): \"Participants discuss the "
          "release.\" -> \"The release was moved from Thursday to Friday because the tests are not finished.\" ; "
          "\"The speaker asks about access.\" -> \"The speaker asks whether the new contractor already has access to "
          "the repository and is told it will be sent today.\" ; \"The task is discussed.\" -> \"Anna will update the "
          "pricing page by Monday; the old version stays online until then.\" Repeat a fact unchanged ONLY if it "
          "already states all of this and is already in ";
  text.append(language);
  // read_rewrite_line depends on this line form, so a change here needs one there.
  text += ". Answer with ONLY one line per fact in the form `<fact number>: <sentence>`.";
  return text;
}

struct Letters {
  std::size_t code_points = 0;
  std::size_t cyrillic = 0;
  std::size_t other = 0;
};

Letters count_letters(std::string_view text) {
  Letters letters;
  for (std::size_t offset = 0; offset < text.size();) {
    const char32_t c = text::next_code_point(text, offset);
    ++letters.code_points;
    if (!text::is_alphabetic(c)) continue;
    // Only U+0400 to U+04FF counts as Cyrillic; letters outside that range count as other.
    if (c >= 0x0400 && c <= 0x04FF) ++letters.cyrillic;
    else ++letters.other;
  }
  return letters;
}

// A tie, or a text without letters, gives false.
bool mostly_cyrillic(const Letters& letters) { return letters.cyrillic > letters.other; }

// A rewrite that runs away, drops most of the fact or changes script is not taken.
bool acceptable_rewrite(std::string_view rewrite, std::string_view current) {
  const Letters rewritten = count_letters(rewrite);
  const Letters before = count_letters(current);
  // Doubling avoids a rounding division: a fact of 101 code points needs at least 51. A fact
  // longer than 800 can have no rewrite accepted, because half of it already exceeds 400.
  return rewritten.code_points <= max_rewrite_code_points && 2 * rewritten.code_points >= before.code_points &&
         mostly_cyrillic(rewritten) == mostly_cyrillic(before);
}

// The text is a view into the answer line and must be copied to outlive it; the number is not yet
// checked against the facts.
struct Rewrite {
  std::uint64_t number;
  std::string_view text;
};

// "<n>: sentence", "Fact n - sentence" and the like; none for any other line.
std::optional<Rewrite> read_rewrite_line(std::string_view line) {
  while (!line.empty() && line.front() == '<') line.remove_prefix(1);
  if (line.starts_with("Fact") || line.starts_with("fact")) line.remove_prefix(4);
  line = text::trim(line, text::is_white_space);
  const auto number = take_fact_number(line);
  if (!number) return std::nullopt;
  while (!line.empty() && line.front() == '>') line.remove_prefix(1);
  line = text::trim(line, text::is_white_space);
  // The separator tells a numbered answer from prose: "3: Moved to Friday" is read as fact 3,
  // while "3 people agreed" is not a rewrite.
  if (line.empty() || (line.front() != ')' && line.front() != '-' && line.front() != '.' && line.front() != ':')) {
    return std::nullopt;
  }
  line = text::trim(line.substr(1), text::is_white_space);
  if (line.empty()) return std::nullopt;
  return Rewrite{*number, line};
}

Value enrichment_prompt_answer(const Keys& keys) {
  const auto language = keys.required<json::Text>("language");
  return {{"instructions", enrichment_instructions(prompt_language_name(language))},
          {"userMessage", fact_listing(keys.find("facts"), false)}};
}

Value enrichment_parse_answer(const Keys& keys) {
  const auto answer = keys.required<json::Text>("answer");
  const auto* facts = keys.find("facts");
  if (facts == nullptr || !facts->is_array()) throw json::Refused{};
  Value texts = null_slots(facts->size());
  bool any_numbered = false;
  for_each_answer_line(answer, true, [&](std::string_view line) {
    const auto rewrite = read_rewrite_line(line);
    if (!rewrite) return;
    // Set before the checks below, so an answer whose rewrites are all turned down gives null
    // slots instead of a refusal.
    any_numbered = true;
    // The range test comes first because the number then indexes texts. The first accepted rewrite
    // of a fact wins, but a rejected one leaves the slot open for a later line.
    if (rewrite->number >= facts->size() || !texts[rewrite->number].is_null()) return;
    const auto current = Keys((*facts)[rewrite->number]).required<json::Text>("text");
    if (acceptable_rewrite(rewrite->text, current)) texts[rewrite->number] = std::string(rewrite->text);
  });
  if (!any_numbered) throw json::Refused{};
  return {{"texts", texts}};
}

}  // namespace
}  // namespace pelko::summary

extern "C" {

char* pelko_summary_enrich_prompt(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::enrichment_prompt_answer);
}

char* pelko_summary_enrich_parse(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::enrichment_parse_answer);
}

}
