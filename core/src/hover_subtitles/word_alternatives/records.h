#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace pelko::word_alternatives {

// Where a candidate translation came from, in this order.
enum class CandidateSource { marian, apple };

// One candidate translation row as the merge gives it.
struct Row {
  std::string text;
  std::vector<CandidateSource> sources;
  bool is_copy;
};

struct Candidate {
  std::string text;
  CandidateSource source;
  std::optional<double> score;
};

// The spell checker's verdict on the word.
struct Spelling {
  std::optional<bool> known;
  std::vector<std::string> guesses;
};

struct CheckRow {
  Row row;
  std::vector<std::string> reverse;  // the row's text translated back into the word's language
};

// The fields of a record, given either as an object by their keys or as an array that holds
// exactly the fields in their declared order. Refuses anything else.
class RecordFields {
 public:
  RecordFields(const json::Value& value, std::initializer_list<std::string_view> names);

  // A field that must be present.
  const json::Value& required(std::size_t index) const;
  // A field that may be absent or null.
  const json::Value* optional(std::size_t index) const;

 private:
  const json::Value& value_;
  std::vector<std::string_view> names_;
};

std::string text_field(const json::Value& value);
std::vector<std::string> texts_field(const json::Value& value);

Row read_row(const json::Value& value);
Candidate read_candidate(const json::Value& value);
Spelling read_spelling(const json::Value& value);
CheckRow read_check_row(const json::Value& value);

json::Value write_row(const Row& row);

}  // namespace pelko::word_alternatives
