/*
 * Reads the JSON records of word alternatives into structs and writes rows back. Reading is
 * strict: a value of the wrong type or an absent required field throws Refused, so no half-read
 * record reaches the caller. RecordFields lets a record come as an object with named fields or as
 * an array in the same field order, and the readers address both by index.
 */
#include "hover_subtitles/word_alternatives/records.h"

#include "json/keys.h"

namespace pelko::word_alternatives {
namespace {

// Positions are cast straight to CandidateSource, so this order must follow the enum.
constexpr std::string_view source_names[] = {"marian", "apple"};

CandidateSource read_source(const json::Value& value) {
  const json::Enumerator kind{source_names};
  const auto name = kind.read(value);
  if (!name) throw json::Refused{};
  return static_cast<CandidateSource>(kind.position(*name));
}

template <class Read>
auto read_array(const json::Value& value, Read read) {
  if (!value.is_array()) throw json::Refused{};
  std::vector<decltype(read(value))> list;
  list.reserve(value.size());
  for (const auto& element : value) list.push_back(read(element));
  return list;
}

}  // namespace

RecordFields::RecordFields(const json::Value& value, std::initializer_list<std::string_view> names)
    : value_(value), names_(names) {
  // An array needs exactly one element per name; an object may hold further fields, which are not
  // looked at.
  if (value.is_array() ? value.size() != names_.size() : !value.is_object()) throw json::Refused{};
}

// Absent and null are the same here, which lets an array leave out a middle field by putting null
// in its place.
const json::Value* RecordFields::optional(std::size_t index) const {
  if (value_.is_array()) return value_[index].is_null() ? nullptr : &value_[index];
  const auto found = value_.find(names_[index]);
  return found == value_.end() || found->is_null() ? nullptr : &*found;
}

// A null counts as present and is passed on, so refusing it is up to the field's reader, as
// text_field does.
const json::Value& RecordFields::required(std::size_t index) const {
  if (value_.is_array()) return value_[index];
  const auto found = value_.find(names_[index]);
  if (found == value_.end()) throw json::Refused{};
  return *found;
}

std::string text_field(const json::Value& value) {
  if (!value.is_string()) throw json::Refused{};
  return value.get<std::string>();
}

std::vector<std::string> texts_field(const json::Value& value) { return read_array(value, text_field); }

Row read_row(const json::Value& value) {
  const RecordFields fields(value, {"text", "sources", "isCopy"});
  const auto is_copy = json::Truth{}.read(fields.required(2));
  if (!is_copy) throw json::Refused{};
  return {text_field(fields.required(0)), read_array(fields.required(1), read_source), *is_copy};
}

Candidate read_candidate(const json::Value& value) {
  const RecordFields fields(value, {"text", "source", "score"});
  std::optional<double> score;
  if (const json::Value* given = fields.optional(2)) {
    score = json::Number{}.read(*given);
    // A score that is given but cannot be read refuses the record and is not treated as absent.
    if (!score) throw json::Refused{};
  }
  return {text_field(fields.required(0)), read_source(fields.required(1)), score};
}

Spelling read_spelling(const json::Value& value) {
  const RecordFields fields(value, {"known", "guesses"});
  // Empty means that no verdict was given, which the check treats differently from false.
  std::optional<bool> known;
  if (const json::Value* given = fields.optional(0)) {
    known = json::Truth{}.read(*given);
    if (!known) throw json::Refused{};
  }
  return {known, texts_field(fields.required(1))};
}

CheckRow read_check_row(const json::Value& value) {
  const RecordFields fields(value, {"row", "reverse"});
  return {read_row(fields.required(0)), texts_field(fields.required(1))};
}

// The names match those read_row takes, so a merged row can be sent back in a check request.
json::Value write_row(const Row& row) {
  json::Value sources = json::Value::array();
  for (const auto source : row.sources) sources.push_back(json::name_of(source_names, source));
  return {{"isCopy", row.is_copy}, {"sources", std::move(sources)}, {"text", row.text}};
}

}  // namespace pelko::word_alternatives
