/*
 * Reads term entries from JSON, merges those with the same text and writes them back as JSON.
 * Reading accepts a short boolean form of "unconditional", but from then on it is a plain list,
 * and the output has lists only.
 */
#include "term_presets/terms.h"

#include <algorithm>

#include "json/keys.h"

namespace pelko::term_presets {
namespace {

// Keeps the order of first appearance and also drops repeats within the added list itself.
void append_missing_texts(std::vector<std::string>& list, const std::vector<std::string>& more) {
  for (const auto& text : more) {
    if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
  }
}

}  // namespace

TermEntry read_term_entry(const json::Value& value) {
  const json::Keys keys(value);
  TermEntry term;
  term.heard = keys.optional<json::TextList>("heard", {});
  const json::Value* unconditional = keys.find("unconditional");
  if (unconditional != nullptr && unconditional->is_boolean()) {
    // True means that all heard forms are unconditional, so "heard" must be read before this.
    // False leaves the list empty.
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
  // An absent or null list counts as empty; any other non-array is refused.
  if (value == nullptr || value->is_null()) return terms;
  if (!value->is_array()) throw json::Refused{};
  terms.reserve(value->size());
  for (const auto& element : *value) terms.push_back(read_term_entry(element));
  return terms;
}

std::vector<TermEntry> merge_terms_by_text(const std::vector<TermEntry>& terms) {
  std::vector<TermEntry> merged;
  for (const auto& term : terms) {
    auto found = std::find_if(merged.begin(), merged.end(), [&](const TermEntry& m) { return m.text == term.text; });
    // Insertion may reallocate the vector, so the iterator is replaced by the one insert returns.
    // The new entry starts with empty lists so that its own repeats are dropped below: heard "a",
    // "a" and then "b" under the same text gives "a", "b".
    if (found == merged.end()) found = merged.insert(merged.end(), TermEntry{term.text, {}, {}, {}});
    append_missing_texts(found->heard, term.heard);
    append_missing_texts(found->ambiguous, term.ambiguous);
    append_missing_texts(found->unconditional, term.unconditional);
  }
  return merged;
}

json::Value terms_to_json(const std::vector<TermEntry>& terms) {
  json::Value array = json::Value::array();
  for (const auto& term : terms) {
    array.push_back({{"ambiguous", term.ambiguous},
                     {"heard", term.heard},
                     {"text", term.text},
                     {"unconditional", term.unconditional}});
  }
  return array;
}

}  // namespace pelko::term_presets
