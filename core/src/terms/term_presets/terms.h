#pragma once

#include <string>
#include <vector>

#include "json/value.h"

namespace pelko::term_presets {

// A word or phrase written one particular way, with the forms the recogniser hears it in.
struct TermEntry {
  std::string text;
  std::vector<std::string> heard;
  std::vector<std::string> ambiguous;
  std::vector<std::string> unconditional;  // heard forms whose fixes need no judge
};

// One term object; "unconditional" may also be a truth value: true marks every heard form.
// Refuses a term without a text "text" or with a list that is not an array of texts.
TermEntry read_term_entry(const json::Value& value);

// An absent or null list is empty; anything but an array of terms refuses.
std::vector<TermEntry> read_term_list(const json::Value* value);

// One entry per distinct text (byte for byte) at its first place; later entries of the same text
// add the forms their lists do not hold yet.
std::vector<TermEntry> merge_terms_by_text(const std::vector<TermEntry>& terms);

json::Value terms_to_json(const std::vector<TermEntry>& terms);

}  // namespace pelko::term_presets
