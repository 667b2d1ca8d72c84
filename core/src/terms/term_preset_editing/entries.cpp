/*
 * Connects the preset editor's rules to C callers. The exported functions hand the request to
 * answer_keys together with a handler, which reads the typed fields, calls a function of editing.h
 * or identifiers.h and wraps the result under the answer's keys. No state survives between calls.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "terms/term_preset_editing/editing.h"
#include "terms/term_preset_editing/identifiers.h"

namespace pelko::term_preset_editing {
namespace {

using json::Keys;
using json::Value;

// Converts in either direction: a request with "text" gets the list of forms, one without it must
// carry "heard" and gets the joined line. When both are present, "text" wins and "heard" isn't
// read.
Value heard_text_answer(const Keys& keys) {
  const auto text = keys.optional<json::Text>("text");
  if (text) return {{"heard", split_heard_text(*text)}};
  return {{"text", join_heard_text(keys.required<json::TextList>("heard"))}};
}

Value new_identifier_answer(const Keys& keys) {
  // Without a base the new identifier takes the "custom-" form, as it does for an unsafe base.
  const auto base = keys.optional<json::Text>("baseID");
  const auto existing = keys.required<json::TextList>("existingIDs");
  const auto seed = keys.required<json::Text>("randomSeed");
  return {{"id", new_identifier(base, existing, seed)}};
}

// Reads the presets under `key`, keeping their order, which later decides between equal names.
// Both "id" and "name" are required of an element.
std::vector<PresetChoice> choices(const Keys& keys, std::string_view key) {
  std::vector<PresetChoice> list;
  for (const Value& element : keys.required<json::Records>(key)) {
    const Keys fields(element);
    list.push_back({fields.required<json::Text>("id"), fields.required<json::Text>("name")});
  }
  return list;
}

Value ordered_choices_answer(const Keys& keys) {
  auto built_in = choices(keys, "builtIn");
  auto user = choices(keys, "user");
  auto order = ordered_choices(std::move(built_in), std::move(user));
  return {{"builtInOrder", std::move(order.built_in)}, {"userOrder", std::move(order.user)}};
}

// In the order of Action's enumerators: `remove` is called "delete" in requests. A change to the
// enumeration must be made here at the same position.
constexpr std::string_view action_names[] = {"edit", "delete"};

Value permission_answer(const Keys& keys) {
  const auto id = keys.required<json::Text>("id");
  const auto is_built_in = keys.required<json::Truth>("isBuiltIn");
  const auto action = json::required_enumerator<Action>(keys, "action", action_names);
  return {{"allowed", editing_allowed(id, is_built_in, action)}};
}

// Lets a caller test an identifier against the same rule that new_identifier applies to its base
// and copies.
Value safe_identifier_answer(const Keys& keys) {
  return {{"isSafe", is_safe_identifier(keys.required<json::Text>("id"))}};
}

}  // namespace
}  // namespace pelko::term_preset_editing

extern "C" {

char* pelko_term_preset_editing_heard_text(const char* request) {
  return pelko::json::answer_keys(request, pelko::term_preset_editing::heard_text_answer);
}

char* pelko_term_preset_editing_new_identifier(const char* request) {
  return pelko::json::answer_keys(request, pelko::term_preset_editing::new_identifier_answer);
}

char* pelko_term_preset_editing_ordered_choices(const char* request) {
  return pelko::json::answer_keys(request, pelko::term_preset_editing::ordered_choices_answer);
}

char* pelko_term_preset_editing_permission(const char* request) {
  return pelko::json::answer_keys(request, pelko::term_preset_editing::permission_answer);
}

char* pelko_term_preset_safe_identifier(const char* request) {
  return pelko::json::answer_keys(request, pelko::term_preset_editing::safe_identifier_answer);
}

}
