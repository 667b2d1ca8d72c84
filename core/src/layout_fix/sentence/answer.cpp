#include "layout_fix/sentence/answer.h"

#include "text/utf8.h"

namespace pelko::layout_fix {


json::Value replace_answer(std::string_view text, std::size_t start, std::string replacement,
                           const std::optional<std::string>& switch_to, std::size_t words_changed) {
  const std::string_view original = text.substr(start);
  return {{"action", "replace"},
          {"start", text::utf16_length(text.substr(0, start))},
          {"length", text::utf16_length(original)},
          {"original", original},
          {"text", std::move(replacement)},
          {"switchTo", switch_to ? json::Value(*switch_to) : json::Value(nullptr)},
          {"wordsChanged", words_changed}};
}

json::Value keep_answer() { return {{"action", "keep"}}; }

}  // namespace pelko::layout_fix
