/*
 * Turns the host's JSON for a word end into typed values and derives lookup tables from them.
 * read_word_request fills a WordRequest and reads the entries under "known" through
 * read_known_answer. Those answers can then be turned into maps keyed by language and word, one
 * for the verdicts and one for the corrections, while letter_keys_of_layout builds a letter-to-key
 * table from a decoded layout. Nothing is kept between calls.
 */
#include "layout_fix/word_request/word_request.h"

#include "json/keys.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/layout_fix/record.h"

namespace pelko::layout_fix {
namespace {

// Inclusive: the loop in letter_keys_of_layout visits this key too.
constexpr std::uint16_t last_letter_key = 50;

}  // namespace

KnownAnswer read_known_answer(const json::Value& value) {
  // Three members are enough in the array form because the fourth, the correction, is optional.
  const json::Value record = record_object(value, {"language", "word", "known", "correction"}, 3);
  const json::Keys keys(record);
  return {keys.required<json::Text>("language"), keys.required<json::Text>("word"), keys.required<json::Truth>("known"),
          keys.optional<json::Text>("correction")};
}

WordRequest read_word_request(const json::Value& value) {
  // Read in place: the request carries whole key tables, too large to copy at every word end.
  json::Value storage;
  // The minimum of 7 reaches "pairs", the last required name in the list, so the shortest accepted
  // array still has room for everything required. Array members are matched by this order, so a
  // name inserted in the middle would shift the ones after it.
  const json::Value* record = record_or_none(
      value,
      {"keys", "boundary", "previousBoundary", "preferredCyrillic", "active", "layouts", "pairs", "skipLayouts",
       "neverWords", "known", "judge", "history", "lookBack", "abbreviations", "keyPositions", "terminal"},
      7, storage);
  if (record == nullptr) throw json::Refused{};
  const json::Keys keys(*record);
  WordRequest request;
  request.keys = keys.required<json::TextList>("keys");
  request.boundary = keys.optional<json::Text>("boundary");
  request.previous_boundary = keys.optional<json::Text>("previousBoundary");
  request.preferred_cyrillic = keys.optional<json::Text>("preferredCyrillic");
  request.active = keys.required<json::Text>("active");
  const json::Value* layouts = keys.find("layouts");
  if (layouts == nullptr || !layouts->is_array()) throw json::Refused{};
  const json::Value* positions = keys.find("keyPositions");
  if (positions != nullptr && !positions->is_object()) throw json::Refused{};
  // Positions are read before the layouts because layouts_from_json takes them as an argument.
  request.key_positions = key_positions_from_json(positions);
  request.layouts = layouts_from_json(*layouts, request.key_positions, LayoutLanguages::layout_rules);
  request.pairs = keys.required<json::TextList>("pairs");
  request.skip_layouts = keys.optional_null_refused<json::TextList>("skipLayouts", {});
  request.never_words = keys.optional_null_refused<json::TextList>("neverWords", {});
  request.known = read_record_list(keys.find("known"), read_known_answer);
  request.judge = keys.optional<json::Text>("judge");
  request.history = read_record_list(keys.find("history"), read_history_item);
  request.look_back = look_back_from_json(keys.find("lookBack"));
  request.abbreviations = layout_settings_from_json(keys.find("abbreviations"));
  request.terminal = keys.optional_null_refused<json::Truth>("terminal", false);
  return request;
}

bool sentence_head(const json::Value& request) {
  // Refuses nothing, unlike the readers above: a non-object, an absent key or a non-boolean value
  // counts as false.
  if (!request.is_object()) return false;
  const json::Value* value = json::Keys(request).find("sentenceHead");
  return value != nullptr && value->is_boolean() && value->get<bool>();
}

KnownFlags known_flags_from_known(const std::vector<KnownAnswer>& known) {
  KnownFlags flags;
  for (const auto& answer : known) {
    if (const auto language = language_from_code(answer.language)) flags[{*language, answer.word}] = answer.known;
  }
  return flags;
}

KnownCorrections known_corrections_from_known(const std::vector<KnownAnswer>& known) {
  KnownCorrections corrections;
  for (const auto& answer : known) {
    const auto language = language_from_code(answer.language);
    // An answer without a correction is skipped, so it leaves an earlier correction for the same
    // language and word in place.
    if (language && answer.correction) corrections[{*language, answer.word}] = *answer.correction;
  }
  return corrections;
}

LetterPositions letter_keys_of_layout(const DecodedLayout& active) {
  LetterPositions letters;
  for (std::uint16_t number = 0; number <= last_letter_key; ++number) {
    const auto c = layout_map_char(active, KeyCode{number});
    // When two keys give the same letter, the higher key number wins, because the later assignment
    // overwrites the earlier.
    if (c && is_letter(*c)) letters[*c] = layout_key_position(active, number);
  }
  return letters;
}

}  // namespace pelko::layout_fix
