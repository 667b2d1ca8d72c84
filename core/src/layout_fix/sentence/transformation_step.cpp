/*
 * Replaces the text before a just typed terminator by the rule with the longest matching "from".
 * The terminator is cut off for matching and put back after the replacement.
 */
#include "layout_fix/sentence/transformation_step.h"

#include "layout_fix/layout_fix_settings/settings.h"
#include "layout_fix/sentence/answer.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::layout_fix {
namespace {

// The length of the terminator that ends the text (CR LF, or one LF, CR or space), when something
// precedes it.
std::size_t terminator_length(std::string_view text) {
  // Tested before the single characters so that CR LF counts as one terminator of two bytes.
  if (text.ends_with("\r\n")) return text.size() > 2 ? 2 : 0;
  if (text.empty() || text.size() == 1) return 0;
  const char last = text.back();
  return last == '\n' || last == '\r' || last == ' ' ? 1 : 0;
}

}  // namespace

std::optional<json::Value> apply_transformations(const SentenceRequest& request) {
  const std::string_view text = request.text;
  const std::size_t terminator = terminator_length(text);
  if (terminator == 0) return std::nullopt;
  const std::string_view typed = text.substr(0, text.size() - terminator);
  const json::Value* value = request.transformations ? &*request.transformations : nullptr;
  std::optional<std::string_view> best;
  // `best` and `best_to` are views into this value, so it must live until the answer is built.
  const json::Value rules = transformations_from_json(value);
  std::string_view best_to;
  for (const auto& rule : rules) {
    const std::string_view from = rule["from"].get_ref<const std::string&>();
    // The text is the tail of this "from", or equals it, and what stands before it is not visible,
    // so more text is requested at once, whatever matched earlier.
    if (!request.at_start && from.size() >= typed.size() && from.ends_with(typed)) return json::Value{{"action", "readMore"}};
    if (from.size() > typed.size() || !typed.ends_with(from)) continue;
    const std::size_t before = typed.size() - from.size();
    // A match inside a longer word is passed over: white space or the start of the text must
    // precede it.
    if (before > 0) {
      std::size_t offset = before;
      if (!text::is_white_space(text::previous_code_point(typed, offset))) continue;
    }
    // Among equal lengths the first rule stays.
    if (!best || from.size() > best->size()) {
      best = from;
      best_to = rule["to"].get_ref<const std::string&>();
    }
  }
  if (!best) return std::nullopt;
  // With "btw" as "from", "foo btw " is replaced from offset 4 and keeps its final space.
  const std::size_t start = typed.size() - best->size();
  const std::string_view terminator_text = text.substr(typed.size());
  return replace_answer(text, start, std::string(best_to) + std::string(terminator_text), std::nullopt, 1);
}

}  // namespace pelko::layout_fix
