/*
 * Connects the C interface to the insertion rules: each exported function hands one answer
 * function to the json helpers, which pass it the request's keys where it needs them. The paste
 * timings are constants, so that call ignores its argument.
 */
#include "dictation/dictation_insertion/insertion.h"
#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::dictation_insertion {
namespace {

using json::Keys;
using json::Value;

Value insertion_answer(const Keys& keys) {
  const auto result = json::required_enumerator<InsertionResult>(keys, "outcome", insertion_result_names);
  // The flag defaults to false, and it only changes the message for clipboard_only.
  const InsertionFeedback feedback = insertion_feedback(result, keys.lenient<json::Truth>("hasPasteLastHotkey", false));
  // An absent message or outcome becomes an empty Value, so the answer has the same three keys in
  // every case.
  return {
      {"hudMessageKey", feedback.hud_message_key ? Value(*feedback.hud_message_key) : Value()},
      {"remembersText", feedback.remembers_text},
      {"outcome", feedback.delivered ? Value(json::name_of(insertion_result_names, *feedback.delivered)) : Value()},
  };
}

Value paste_confirmation_answer() {
  return {
      {"restoreDelayMilliseconds", paste_restore_delay_milliseconds},
      {"stepMilliseconds", paste_step_milliseconds},
      {"attempts", paste_attempts},
  };
}

// A length or position of the field: an integer that must not be negative.
std::uint64_t field_position(const Keys& keys, std::string_view key) {
  const std::int64_t value = keys.required<json::Signed>(key);
  // This has to come before the cast, which would turn -1 into 18446744073709551615, a huge but
  // valid-looking position.
  if (value < 0) throw json::Refused{};
  return static_cast<std::uint64_t>(value);
}

Value end_insert_selection_answer(const Keys& keys) {
  const Selection before{field_position(keys, "selectionStart"), field_position(keys, "selectionLength")};
  const Selection after =
      end_insert_selection(before, field_position(keys, "oldLength"), field_position(keys, "insertedLength"));
  return {{"selectionStart", after.start}, {"selectionLength", after.length}};
}

}  // namespace
}  // namespace pelko::dictation_insertion

extern "C" {

char* pelko_dictation_insertion(const char* request) {
  return pelko::json::answer_keys(request, pelko::dictation_insertion::insertion_answer);
}

char* pelko_paste_confirmation(const char*) {
  return pelko::json::answer_constant(pelko::dictation_insertion::paste_confirmation_answer);
}

char* pelko_end_insert_selection(const char* request) {
  return pelko::json::answer_keys(request, pelko::dictation_insertion::end_insert_selection_answer);
}

}
