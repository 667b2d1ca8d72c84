/*
 * Turns JSON term lists into entries, merges entries that share a text, and writes entries back as
 * JSON. A list of the wrong shape ends reading with an exception instead of a partial result.
 * Merging builds a new list and leaves its input as it was.
 */
#include "terms/term_presets/terms.h"

#include <unordered_map>
#include <unordered_set>

#include "json/keys.h"

namespace pelko::term_presets {
namespace {

// The set keeps long lists linear; the list keeps the order in which texts were first seen.
void append_missing_texts(std::vector<std::string>& list, std::unordered_set<std::string>& held,
                          const std::vector<std::string>& more) {
  for (const auto& text : more) {
    // The insert reports true only for a text the set did not hold, so duplicates within one list
    // are dropped too.
    if (held.insert(text).second) list.push_back(text);
  }
}

}  // namespace

TermEntry read_term_entry(const json::Value& value) {
  const json::Keys keys(value);
  TermEntry term;
  term.heard = keys.optional<json::TextList>("heard", {});
  // The truth value is tested before the list form is read. True copies the heard forms, so those
  // must be read first; false leaves the list empty.
  const json::Value* unconditional = keys.find("unconditional");
  if (unconditional != nullptr && unconditional->is_boolean()) {
    if (unconditional->get<bool>()) term.unconditional = term.heard;
  } else {
    term.unconditional = keys.optional<json::TextList>("unconditional", {});
  }
  term.text = keys.required<json::Text>("text");
  term.ambiguous = keys.optional<json::TextList>("ambiguous", {});
  return term;
}

std::vector<TermEntry> read_term_list(const json::Value* value) {
  std::vector<TermEntry> terms;
  if (value == nullptr || value->is_null()) return terms;
  if (!value->is_array()) throw json::Refused{};
  terms.reserve(value->size());
  for (const auto& element : *value) terms.push_back(read_term_entry(element));
  return terms;
}

std::vector<TermEntry> merge_terms_by_text(const std::vector<TermEntry>& terms) {
  // Runs parallel to merged, one per entry at the same index. Each list has its own set, so a form
  // may stand in both heard and unconditional.
  struct Held {
    std::unordered_set<std::string> heard, ambiguous, unconditional;
  };
  std::vector<TermEntry> merged;
  std::vector<Held> held;
  std::unordered_map<std::string, std::size_t> index_of_text;
  for (const auto& term : terms) {
    // The size before the push is the new entry's index; a known text keeps its old one. Texts A,
    // B, A get 0, 1, 0 and leave two entries.
    const auto [found, added] = index_of_text.try_emplace(term.text, merged.size());
    if (added) {
      merged.push_back(TermEntry{term.text, {}, {}, {}});
      held.emplace_back();
    }
    // Taken only after the pushes above, which may reallocate and would leave earlier references
    // dangling.
    TermEntry& target = merged[found->second];
    Held& texts = held[found->second];
    append_missing_texts(target.heard, texts.heard, term.heard);
    append_missing_texts(target.ambiguous, texts.ambiguous, term.ambiguous);
    append_missing_texts(target.unconditional, texts.unconditional, term.unconditional);
  }
  return merged;
}

json::Value terms_to_json(const std::vector<TermEntry>& terms) {
  json::Value array = json::Value::array();
  for (const auto& term : terms) {
    // "unconditional" goes out as a list even if it was read as true.
    array.push_back({{"ambiguous", term.ambiguous},
                     {"heard", term.heard},
                     {"text", term.text},
                     {"unconditional", term.unconditional}});
  }
  return array;
}

}  // namespace pelko::term_presets
