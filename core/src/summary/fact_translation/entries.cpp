/*
 * Builds the prompt that asks for translations of numbered facts and parses the model's answer
 * into one slot per fact. Both sides count from 0, so the number that leads an answer line picks
 * the slot; a slot that no usable line fills stays null.
 */
#include <string>
#include <string_view>

#include "json/entry.h"
#include "pelko_core.h"
#include "summary/fact_passes/fact_passes.h"
#include "summary/presets/presets.h"
#include "text/trim.h"
#include "text/unicode.h"

namespace pelko::summary {
namespace {

using json::Keys;
using json::Value;

Value fact_translation_prompt_answer(const Keys& keys) {
  const auto language = keys.required<json::Text>("language");
  const auto texts = keys.required<json::TextList>("texts");
  std::string instructions = "Translate each numbered fact into ";
  instructions.append(prompt_language_name(language));
  instructions +=
      ". Keep names, numbers, product names and Latin-script terms as they are, keep one sentence per fact, add "
      "nothing and drop nothing. Answer with ONLY one line per fact in the form `<number>. <translation>`, nothing "
      "else.";
  std::string message;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) message += '\n';
    message += std::to_string(i) + ". " + texts[i];
  }
  return {{"instructions", instructions}, {"userMessage", message}};
}

Value fact_translation_parse_answer(const Keys& keys) {
  const auto answer = keys.required<json::Text>("answer");
  const auto count = keys.required<json::Unsigned>("factCount");
  // The count comes from the request and sizes both arrays below, so it is bounded before anything
  // is allocated.
  if (count > max_fact_count) throw json::Refused{};
  Value translations = null_slots(count);
  std::vector<bool> claimed(count, false);
  bool any_numbered = false;
  for_each_answer_line(answer, false, [&](std::string_view line) {
    const auto number = take_fact_number(line);
    if (!number) return;
    line = text::trim(line, text::is_white_space);
    // A separator must follow the number, so "0. Hallo" gives "Hallo" for slot 0, while "3 apples"
    // is skipped as ordinary text. Exactly one separator character is removed.
    if (line.empty() || std::string_view(")-.:]").find(line.front()) == std::string_view::npos) return;
    const auto translation = text::trim(line.substr(1), text::is_white_space);
    if (translation.empty()) return;
    // Set before the range and duplicate checks: an answer whose numbers are all out of range
    // yields only nulls, while one without a single well-formed line is refused.
    any_numbered = true;
    // The first line for a number wins; later ones are ignored.
    if (*number >= count || claimed[*number]) return;
    claimed[*number] = true;
    translations[*number] = std::string(translation);
  });
  if (!any_numbered) throw json::Refused{};
  return {{"translations", translations}};
}

}  // namespace
}  // namespace pelko::summary

extern "C" {

char* pelko_summary_fact_translation_prompt(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::fact_translation_prompt_answer);
}

char* pelko_summary_fact_translation_parse(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::fact_translation_parse_answer);
}

}
