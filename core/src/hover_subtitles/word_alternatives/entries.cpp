/*
 * Offers checking and merging of word alternatives as C functions: both pass the request string to
 * answer_value along with a function that reads the parsed request, does the work and returns
 * JSON.
 */
#include "hover_subtitles/word_alternatives/check.h"
#include "hover_subtitles/word_alternatives/merge.h"
#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::word_alternatives {
namespace {

using json::Value;

Value check_answer(const Value& request) { return check_word_alternatives(read_check_request(request)); }

// The answer is a bare array of rows, while the check answers an object.
Value merge_answer(const Value& request) {
  Value rows = Value::array();
  for (const auto& row : merge_word_alternatives(read_merge_request(request))) rows.push_back(write_row(row));
  return rows;
}

}  // namespace
}  // namespace pelko::word_alternatives

extern "C" {

char* pelko_word_alternatives_check(const char* request) {
  return pelko::json::answer_value(request, pelko::word_alternatives::check_answer);
}

char* pelko_word_alternatives_merge(const char* request) {
  return pelko::json::answer_value(request, pelko::word_alternatives::merge_answer);
}

}
