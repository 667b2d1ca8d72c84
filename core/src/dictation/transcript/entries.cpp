/*
 * Answers the C entry points for transcripts. Each entry point passes its JSON request to
 * json::answer_value, which hands on the whole value, or to json::answer_keys, which hands on its
 * keys, along with one of the answer functions below. Those read what they need, leave the work to
 * the record, summary and accumulator functions and return a JSON object. No state is kept between
 * calls, so an append request must bring the running text or its length with it.
 */
#include <cstdint>

#include "json/entry.h"
#include "pelko_core.h"
#include "text/segments.h"
#include "text/trim.h"
#include "text/unicode.h"
#include "dictation/transcript/accumulator.h"
#include "dictation/transcript/summary.h"
#include "json/optional.h"

namespace pelko::transcript {
namespace {

using json::Keys;
using json::Value;

// Decoding and writing back brings an old record into the current form: a source name stored as
// "секретарь" comes out as "history.source.secretary".
Value record_decode_answer(const Value& request) { return transcript_record_to_json(decode_transcript_record(request)); }

Value dictation_line_decode_answer(const Value& request) {
  return dictation_line_to_json(decode_dictation_line(request));
}

Value contains_legacy_format_answer(const Keys& keys) {
  const std::string text = keys.required<json::Text>("text");
  // The text is searched without being parsed. The quotes belong to the pattern, so
  // {"english":"Hi"} is found, while the bare word english inside a sentence is not.
  return {{"found", text.find("\"english\"") != std::string::npos || text.find("\"russian\"") != std::string::npos}};
}

Value record_summary_answer(const Value& request) {
  const RecordSummary summary = summarise(decode_transcript_record(request));
  return {{"phraseCount", summary.phrase_count},
          {"preview", summary.preview},
          {"dictationPreview", summary.dictation_preview},
          {"historyLabelKey", json::or_null(summary.history_label_key)}};
}

Value record_text_answer(const Keys& keys) {
  const Value* record = keys.find("record");
  if (record == nullptr) throw json::Refused{};
  const RecordText text = record_text(decode_transcript_record(*record), keys.required<json::Text>("mode"),
                                      keys.required<json::Truth>("dictation"));
  return {{"text", text.text}, {"hasText", text.has_text}};
}

Value should_store_answer(const Keys& keys) {
  const std::int64_t line_count = keys.required<json::Signed>("lineCount");
  const bool has_outcome = keys.required<json::Truth>("hasOutcome");
  // An outcome alone is enough: no lines with an outcome gives true, no lines without one gives
  // false.
  return {{"store", line_count > 0 || has_outcome}};
}

// `running_length` is the length before the separator and this segment are added. The three
// numbers are read only here, and both callers skip this for an empty text, so such a request may
// lack them.
TranscriptSegment segment_of(const Keys& keys, std::string text, std::size_t running_length,
                             std::string_view separator) {
  return appended_segment(std::move(text), running_length, separator, keys.required<json::Number>("start"),
                          keys.required<json::Number>("duration"), keys.required<json::Number>("confidence"));
}

// The short form: the caller keeps the running text and appends separator and segment itself.
Value short_append(const Keys& keys, std::string text, std::uint64_t running_length) {
  // With nothing left after trimming, the null segment and empty separator leave the caller's text
  // as it is.
  if (text.empty()) return {{"segment", nullptr}, {"separator", ""}};
  const std::string_view separator = separator_after(running_length == 0);
  return {{"segment", segment_to_json(segment_of(keys, std::move(text), running_length, separator))},
          {"separator", separator}};
}

// The full form: the whole state in, the next state out.
Value full_append(const Keys& keys, std::string text) {
  const Value* state = keys.find("state");
  if (state == nullptr) throw json::Refused{};
  const Keys state_keys(*state);
  std::string running = state_keys.required<json::Text>("text");
  const Value* segments = state_keys.find("segments");
  if (segments == nullptr || !segments->is_array()) throw json::Refused{};
  // The stored segments are passed on as they are, without being decoded; only the new one is
  // built here.
  Value next_segments = *segments;
  if (!text.empty()) {
    // Separator and length both describe the running text as it stood before this segment, so they
    // must be taken before the append below. `text` is copied into the segment because it is still
    // needed for that append.
    const std::string_view separator = separator_after(running.empty());
    next_segments.push_back(segment_to_json(segment_of(keys, text, text::grapheme_count(running), separator)));
    running.append(separator).append(text);
  }
  return {{"segments", std::move(next_segments)}, {"text", std::move(running)}};
}

Value accumulator_append_answer(const Keys& keys) {
  // Trimming comes before the choice of form, so a request of nothing but white space adds no
  // segment in either.
  std::string text(text::trim(keys.required<json::Text>("text"), text::is_white_space));
  const Value* length = keys.find("stateTextLength");
  const auto running_length = length ? json::Unsigned{}.read(*length) : std::nullopt;
  // The test is whether a length could be read, not whether it is above zero: 0 still selects the
  // short form. A missing or unreadable length leads to the full form, which refuses a request
  // without "state".
  if (running_length) return short_append(keys, std::move(text), *running_length);
  return full_append(keys, std::move(text));
}

}  // namespace
}  // namespace pelko::transcript

extern "C" {

char* pelko_transcript_record_decode(const char* request) {
  return pelko::json::answer_value(request, pelko::transcript::record_decode_answer);
}

char* pelko_dictation_line_decode(const char* request) {
  return pelko::json::answer_value(request, pelko::transcript::dictation_line_decode_answer);
}

char* pelko_transcript_contains_legacy_format(const char* request) {
  return pelko::json::answer_keys(request, pelko::transcript::contains_legacy_format_answer);
}

char* pelko_transcript_record_summary(const char* request) {
  return pelko::json::answer_value(request, pelko::transcript::record_summary_answer);
}

char* pelko_transcript_record_text(const char* request) {
  return pelko::json::answer_keys(request, pelko::transcript::record_text_answer);
}

char* pelko_transcript_should_store(const char* request) {
  return pelko::json::answer_keys(request, pelko::transcript::should_store_answer);
}

char* pelko_transcript_accumulator_append(const char* request) {
  return pelko::json::answer_keys(request, pelko::transcript::accumulator_append_answer);
}

}
