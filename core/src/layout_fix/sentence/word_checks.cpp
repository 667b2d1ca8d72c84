/*
 * Keeps the list of questions for the host free of repeats and turns its answers into a lookup
 * table. Questions and answers meet on the language and the exact word text, so a rule must look
 * up the same form it asked about.
 */
#include "layout_fix/sentence/word_checks.h"

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/score/tables.h"

namespace pelko::layout_fix {
namespace {

const json::Value& member_or_null(const json::Value& object, const char* key) {
  // Static, so that the returned reference stays valid after the call.
  static const json::Value null;
  const auto found = object.find(key);
  return found == object.end() ? null : *found;
}

}  // namespace

void push_word_check(json::Value& checks, json::Value check) {
  for (auto& element : checks) {
    if (member_or_null(element, "language") != member_or_null(check, "language") ||
        member_or_null(element, "word") != member_or_null(check, "word")) {
      continue;
    }
    // The mark is only ever added: a repeat without it leaves an earlier one in place.
    if (member_or_null(check, "close") == true) element["close"] = true;
    return;
  }
  checks.push_back(std::move(check));
}

KnownFlags known_answers_from_json(const std::optional<json::Value>& known) {
  KnownFlags flags;
  if (!known) return flags;
  for (const auto& element : *known) {
    if (!element.is_object()) continue;
    const json::Value& language = member_or_null(element, "language");
    const json::Value& word = member_or_null(element, "word");
    const json::Value& answer = member_or_null(element, "known");
    if (!language.is_string() || !word.is_string() || !answer.is_boolean()) continue;
    const auto number = language_from_code(language.get_ref<const std::string&>());
    if (!number) continue;
    flags[{*number, word.get<std::string>()}] = answer.get<bool>();
  }
  return flags;
}

bool word_known(const SentenceWord& word, std::uint8_t language, const KnownFlags& known) {
  // Only the lower-cased form is looked up, so a yes given for a capitalised form alone does not
  // count here.
  if (known_flag(known, language, word.lowered) == true) return true;
  return is_frequent_word(language, word.letters);
}

}  // namespace pelko::layout_fix
