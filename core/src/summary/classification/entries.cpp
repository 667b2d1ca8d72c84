/*
 * Builds the prompt that asks a model to label numbered facts with a kind, and reads the model's
 * reply back into one slot per fact. The reply is read first as lines of number and word; only if
 * no line has that form is a JSON array searched for in the text. Both ways share the `claimed`
 * flags, so the first entry for a fact wins. A slot stays null when its fact got no recognised
 * kind, and a reply in neither form refuses the request.
 */
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/entry.h"
#include "json/reader.h"
#include "pelko_core.h"
#include "summary/fact_passes/fact_passes.h"
#include "text/utf8.h"

namespace pelko::summary {
namespace {

using json::Keys;
using json::Value;

// The reply form and letters asked for here are what classification_parse_answer and the
// one-letter rows of kind_words accept; a change to one needs the other.
constexpr std::string_view classification_instructions =
    "You label facts taken from a meeting transcript. For each numbered fact you get the transcript lines it comes "
    "from. Choose exactly one kind. decision: something the participants settled for the future (what to do, what "
    "to choose, what to drop); a person merely agreeing with a remark is not a decision. action: a task someone took "
    "on; somebody says they will do something or agrees to do it, even as a plan. risk: a problem, a doubt, an "
    "obstacle, a limitation or a worry; something does not work, may not work, is blocked, is missing, is unclear to "
    "a participant, or could go wrong. Examples of risks: the bot cannot be reached without the portal; I do not "
    "know what this service does; access rights open places nobody asked for; the tests still had issues. "
    "openQuestion: a question raised and left without an answer. topic: only a subject discussed or information "
    "shared; nothing settled, nobody committed, and no problem or doubt is expressed. When a fact expresses a "
    "problem or a doubt, choose risk, not topic. Examples (fact -> letter): \"The team will build the new service on "
    "PostgreSQL.\" -> d; \"The contract has to go to the client by Friday, and Marina is preparing it.\" -> a; \"The "
    "vendor API sometimes returns duplicate records, so the import may fail.\" -> r; \"Nobody knows yet who will "
    "maintain the deployment scripts.\" -> q; \"They discussed how the quarterly roadmap is organized.\" -> t; \"The "
    "release was moved to Friday.\" -> d; \"One speaker offers to check the logs and report back.\" -> a. Answer with "
    "ONLY one line per fact in the form <fact number> <letter>, where the letter is t (topic), d (decision), a "
    "(action), r (risk) or q (openQuestion), for example 0 d. Nothing else.";

struct KindWord {
  std::string_view word;
  std::string_view kind;
};

// Words are in lower case, since the text is lowered before the comparison. The order of rows does
// not decide: "t" cannot capture "topic", because a letter follows it.
constexpr std::array<KindWord, 12> kind_words = {{
    {"open_question", "openQuestion"}, {"open question", "openQuestion"}, {"openquestion", "openQuestion"},
    {"decision", "decision"},          {"action", "action"},              {"topic", "topic"},
    {"risk", "risk"},                  {"t", "topic"},                    {"d", "decision"},
    {"a", "action"},                   {"r", "risk"},                     {"q", "openQuestion"},
}};

// The exact spellings the JSON form may use; unlike words on a line, they are compared with case
// and without short forms.
constexpr std::array<std::string_view, 5> kind_names = {"decision", "action", "risk", "topic", "openQuestion"};

// The kind a word names when it stands alone at the start of the text.
std::optional<std::string_view> kind_of_word(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  for (const auto& [word, kind] : kind_words) {
    if (!std::string_view(lowered).starts_with(word)) continue;
    std::size_t after = word.size();
    // The word must end here: "d - moved" gives decision, while in "done" the "o" after "d" rules
    // the match out.
    if (after == lowered.size() || !is_letter_or_digit(text::next_code_point(lowered, after))) return kind;
  }
  return std::nullopt;
}

// The first span from each "[" to its matching "]", counted outside string literals, that reads as a
// JSON array.
std::optional<Value> first_json_array(std::string_view answer) {
  // After a failed span the search resumes just behind its opening bracket, so nested arrays get a
  // try too. In "[see] [{}]" the first span does not parse and the second is returned.
  for (std::size_t open = answer.find('['); open != std::string_view::npos; open = answer.find('[', open + 1)) {
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = open; i < answer.size(); ++i) {
      const char c = answer[i];
      if (in_string) {
        // Steps over the escaped character, so an escaped quote does not end the string.
        if (c == '\\') ++i;
        else if (c == '"') in_string = false;
        continue;
      }
      if (c == '"') in_string = true;
      else if (c == '[') ++depth;
      else if (c == ']' && --depth == 0) {
        auto parsed = json::parse(answer.substr(open, i - open + 1));
        if (parsed && parsed->is_array()) return parsed;
        // Balanced but not JSON: a longer span from the same bracket is not tried.
        break;
      }
    }
  }
  return std::nullopt;
}

// The fact number under "i", as an unsigned number or a text of digits with an optional plus. The
// element must be an object, which the caller checks.
std::optional<std::uint64_t> fallback_index(const Value& element) {
  const auto found = element.find("i");
  if (found == element.end()) return std::nullopt;
  if (found->is_number_unsigned()) return found->get<std::uint64_t>();
  if (!found->is_string()) return std::nullopt;
  std::string_view digits = found->get_ref<const std::string&>();
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  const auto number = take_fact_number(digits);
  // take_fact_number removes what it reads, so a remainder, as in "3a", means the text was not
  // purely a number.
  if (!number || !digits.empty()) return std::nullopt;
  return number;
}

Value classification_prompt_answer(const Keys& keys) {
  return {{"instructions", classification_instructions}, {"userMessage", fact_listing(keys.find("facts"), false)}};
}

Value classification_parse_answer(const Keys& keys) {
  const auto answer = keys.required<json::Text>("answer");
  const auto count = keys.required<json::Unsigned>("factCount");
  // Tested before the count sizes the slots and flags below.
  if (count > max_fact_count) throw json::Refused{};
  Value kinds = null_slots(count);
  std::vector<bool> claimed(count, false);
  bool any_numbered = false;
  for_each_answer_line(answer, true, [&](std::string_view line) {
    const auto number = take_fact_number(line);
    if (!number) return;
    const std::size_t offset = skip_separators(line);
    if (offset == line.size()) return;
    // A copy is advanced, so `offset` still marks the start of the word for kind_of_word.
    std::size_t next = offset;
    if (!is_letter(text::next_code_point(line, next))) return;
    // Set before the range test: a well-formed line with an unknown fact number still rules out
    // the JSON form.
    any_numbered = true;
    if (*number >= count || claimed[*number]) return;
    // Claimed even if the word is not a kind: after "2 banana", a later "2 d" is ignored and slot
    // 2 stays null.
    claimed[*number] = true;
    if (const auto kind = kind_of_word(line.substr(offset))) kinds[*number] = *kind;
  });
  if (any_numbered) return {{"kinds", kinds}};

  const auto array = first_json_array(answer);
  if (!array) throw json::Refused{};
  for (const auto& element : *array) {
    if (!element.is_object()) continue;
    const auto number = fallback_index(element);
    if (!number || *number >= count || claimed[*number]) continue;
    // The same rule as for lines: an element with a missing or unknown kind still uses up its fact
    // number.
    claimed[*number] = true;
    const auto kind = element.find("kind");
    if (kind != element.end() && kind->is_string() &&
        std::find(kind_names.begin(), kind_names.end(), kind->get_ref<const std::string&>()) != kind_names.end()) {
      kinds[*number] = *kind;
    }
  }
  return {{"kinds", kinds}};
}

}  // namespace
}  // namespace pelko::summary

extern "C" {

char* pelko_summary_classification_prompt(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::classification_prompt_answer);
}

char* pelko_summary_classification_parse(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::classification_parse_answer);
}

}
