/*
 * Exposes the hover text functions as JSON requests. Each handler reads its keys, calls one
 * function of choice.h and wraps the result, while the exported functions only pair a request with
 * its handler. The limits need no input, so that entry ignores its argument.
 */
#include "hover_subtitles/hover_choice/choice.h"
#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::hover_choice {
namespace {

using json::Keys;
using json::Value;

Value limits_answer() { return {{"matchProbe", match_probe}, {"selectionLimit", selection_limit}}; }

Value shorten_answer(const Keys& keys) {
  const auto text = keys.required<json::Text>("text");
  return {{"text", shorten_for_display(text, keys.required<json::Unsigned>("limit"))}};
}

Value same_text_answer(const Keys& keys) {
  const auto copied = keys.required<json::Text>("copied");
  const auto selection = keys.required<json::Text>("selection");
  return {{"same", same_hover_text(copied, selection)}};
}

Value choose_answer(const Keys& keys) {
  // Here selection_limit stands in as the fallback, whereas shorten_answer requires its limit.
  const auto limit = keys.lenient<json::Unsigned>("limit", selection_limit);
  const auto cursor = keys.optional<json::Signed>("cursorOffset");
  const auto sentence = keys.optional<json::Text>("sentence");
  std::optional<HoverSelection> selection;
  // A missing selection and a null one both mean that nothing is selected. One that is present
  // must bring all three fields, because they are read as required.
  if (const Value* value = keys.find("selection"); value != nullptr && !value->is_null()) {
    const Keys fields(*value);
    selection = HoverSelection{fields.required<json::Text>("text"), fields.required<json::Signed>("start"),
                               fields.required<json::Signed>("length")};
  }
  const auto chosen = choose_hover_text(limit, cursor, sentence, selection);
  // With neither a usable selection nor a sentence the whole answer is null, not an object with
  // empty fields.
  if (!chosen) return nullptr;
  return {{"fullLength", chosen->full_length}, {"isSelection", chosen->is_selection}, {"text", chosen->text}};
}

}  // namespace
}  // namespace pelko::hover_choice

extern "C" {

char* pelko_hover_limits(const char*) { return pelko::json::answer_constant(pelko::hover_choice::limits_answer); }

char* pelko_hover_shorten(const char* request) {
  return pelko::json::answer_keys(request, pelko::hover_choice::shorten_answer);
}

char* pelko_hover_same_text(const char* request) {
  return pelko::json::answer_keys(request, pelko::hover_choice::same_text_answer);
}

char* pelko_hover_choose(const char* request) {
  return pelko::json::answer_keys(request, pelko::hover_choice::choose_answer);
}

}
