/*
 * Turns the host's JSON object into a SentenceRequest, throwing json::Refused for members of the
 * wrong kind. The helpers differ in how they treat an absent or null member, and
 * parse_sentence_request chooses one for each key.
 */
#include "layout_fix/sentence/request.h"

#include "json/keys.h"
#include "layout_fix/layout_fix/record.h"

namespace pelko::layout_fix {
namespace {

// Absent reads as the empty object; null, another kind or one member that is no text refuses.
json::Value text_map_object(const json::Keys& keys, std::string_view name) {
  const json::Value* value = keys.find(name);
  if (value == nullptr) return json::Value::object();
  if (!value->is_object()) throw json::Refused{};
  for (const auto& member : *value) {
    if (!member.is_string()) throw json::Refused{};
  }
  return *value;
}

TextMap text_map(const json::Keys& keys, std::string_view name) {
  TextMap map;
  // The object is held in a local because items() only refers to it while the loop runs. Its
  // members are already checked to be text, so get<std::string>() finds the kind it expects.
  const json::Value object = text_map_object(keys, name);
  for (const auto& [member, text] : object.items()) map.emplace(member, text.get<std::string>());
  return map;
}

// Null reads as absent; any other value is taken whole.
std::optional<json::Value> free_value(const json::Keys& keys, std::string_view name) {
  // The kind is not checked here, so that is left to whoever reads the value: a `lookBack` that is
  // no number, for instance, later counts as no limit.
  const json::Value* value = keys.find(name);
  if (value == nullptr || value->is_null()) return std::nullopt;
  return *value;
}

json::Value required_array(const json::Keys& keys, std::string_view name) {
  const json::Value* value = keys.find(name);
  if (value == nullptr || !value->is_array()) throw json::Refused{};
  return *value;
}

}  // namespace

// The first five names are the same five that are read as required below. A new key has to be
// added both to this list and to the reads.
SentenceRequest parse_sentence_request(const json::Value& value) {
  const json::Value record = record_object(
      value,
      {"text", "atStart", "active", "layouts", "pairs", "preferredCyrillic", "skipLayouts", "neverWords", "lookBack",
       "known", "judgments", "abbreviations", "fixTypos", "terminal", "transformations", "transformationsOnly",
       "keyPositions"},
      5);
  const json::Keys keys(record);
  SentenceRequest request;
  request.text = keys.required<json::Text>("text");
  request.at_start = keys.required<json::Truth>("atStart");
  request.active = keys.required<json::Text>("active");
  request.layouts = required_array(keys, "layouts");
  request.pairs = keys.required<json::TextList>("pairs");
  request.preferred_cyrillic = keys.optional<json::Text>("preferredCyrillic");
  request.skip_layouts = keys.optional_null_refused<json::TextList>("skipLayouts", {});
  request.never_words = keys.optional_null_refused<json::TextList>("neverWords", {});
  request.look_back = free_value(keys, "lookBack");
  request.known = free_value(keys, "known");
  // Null has already become absent, so this turns away only other kinds. The re-decision of
  // disputed words loops over the value as an array and relies on this check.
  if (request.known && !request.known->is_array()) throw json::Refused{};
  request.judgments = text_map(keys, "judgments");
  request.abbreviations = free_value(keys, "abbreviations");
  request.fix_typos = keys.optional_null_refused<json::Truth>("fixTypos", true);
  request.terminal = keys.optional_null_refused<json::Truth>("terminal", false);
  request.transformations = free_value(keys, "transformations");
  request.transformations_only = keys.optional_null_refused<json::Truth>("transformationsOnly", false);
  // Checked like `judgments` to hold only text, but kept as a JSON object instead of a TextMap;
  // absent gives an empty object.
  request.key_positions = text_map_object(keys, "keyPositions");
  return request;
}

}  // namespace pelko::layout_fix
