/*
 * Exposes segment_at as a C function that finds the sentence or word at a caret. Each key has a
 * default, so an empty request asks for the sentence at offset 0 of an empty text and finds
 * nothing.
 */
#include <algorithm>
#include <array>

#include "json/entry.h"
#include "pelko_core.h"
#include "dictation/sentence/segment_at.h"
#include "json/optional.h"

namespace pelko::sentence {
namespace {

using json::Keys;
using json::Value;

constexpr std::array<std::string_view, 2> units = {"sentence", "word"};
constexpr std::array<std::string_view, 2> offset_units = {"graphemes", "utf16"};

Value sentence_at_answer(const Keys& keys) {
  const std::string text = keys.optional<json::Text>("text", "");
  const std::int64_t offset = keys.optional<json::Signed>("offset", 0);
  // The names are compared as text, so a new entry in `units` would be treated as a sentence until
  // it is handled here.
  const Unit unit = keys.optional("unit", "sentence", json::Enumerator{units}) == "word" ? Unit::word : Unit::sentence;
  const OffsetUnit offset_in = keys.optional("offsetIn", "graphemes", json::Enumerator{offset_units}) == "utf16"
                                   ? OffsetUnit::utf16
                                   : OffsetUnit::graphemes;
  // A negative offset becomes 0 before the cast; otherwise -1 would turn into a huge number and
  // put the caret at the end.
  const auto found = segment_at(text, static_cast<std::uint64_t>(std::max<std::int64_t>(offset, 0)), unit, offset_in);
  return {{"found", json::or_null(found)}};
}

}  // namespace
}  // namespace pelko::sentence

extern "C" char* pelko_sentence_at(const char* request) {
  return pelko::json::answer_keys(request, pelko::sentence::sentence_at_answer);
}
