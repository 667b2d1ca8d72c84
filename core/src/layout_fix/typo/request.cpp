/*
 * Turns the JSON of a typo request into a TypoRequest, member by member, and refuses it by
 * throwing. Only the shape is checked here: the layouts stay raw, and whether the active id names
 * one of them is left to the caller.
 */
#include "layout_fix/typo/request.h"

#include "json/keys.h"

namespace pelko::layout_fix {

TypoRequest parse_typo_request(const json::Value& value) {
  const json::Value record = record_object(
      value,
      {"keys", "boundary", "active", "layouts", "typedKnown", "previousBoundary", "skipLayouts", "history", "guesses",
       "known", "neverWords", "bold", "scorer", "scores", "keyPositions", "explain"},
      4);
  const json::Keys keys(record);
  TypoRequest request;
  request.keys = keys.required<json::TextList>("keys");
  request.boundary = keys.optional<json::Text>("boundary");
  request.active = keys.required<json::Text>("active");
  const json::Value* layouts = keys.find("layouts");
  if (layouts == nullptr || !layouts->is_array()) throw json::Refused{};
  request.layouts = *layouts;
  // Stays optional because an absent answer differs from false.
  request.typed_known = keys.optional<json::Truth>("typedKnown");
  request.previous_boundary = keys.optional<json::Text>("previousBoundary");
  request.skip_layouts = keys.optional_null_refused<json::TextList>("skipLayouts", {});
  request.history = read_record_list(keys.find("history"), read_history_item);
  // Guesses and known words keep absence apart from an empty list, unlike the lists above and
  // below, which fall back to empty.
  request.guesses = keys.optional<json::TextList>("guesses");
  request.known = keys.optional<json::TextList>("known");
  request.never_words = keys.optional_null_refused<json::TextList>("neverWords", {});
  request.bold = keys.optional_null_refused<json::Truth>("bold", false);
  request.scorer = keys.optional<json::Text>("scorer");
  request.scores = read_number_list(keys.find("scores"));
  read_text_map(keys.find("keyPositions"));  // refuses a member that is no text
  request.key_positions = key_positions_from_json(keys.find("keyPositions"));
  request.explain = keys.optional_null_refused<json::Truth>("explain", false);
  return request;
}

}  // namespace pelko::layout_fix
