/*
 * Builds the never-words set in lower case, so lookups must bring a lower-cased word.
 */
#include "layout_fix/sentence/state.h"

#include "text/unicode.h"

namespace pelko::layout_fix {

NeverWords string_set_from_list(const std::vector<std::string>& texts) {
  NeverWords set;
  for (const auto& text : texts) set.insert(text::lower_case(text));
  return set;
}

}  // namespace pelko::layout_fix
