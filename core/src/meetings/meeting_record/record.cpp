/*
 * Brings stored meeting records into a known form and answers questions about them. Decoding
 * starts from a copy of the record and overwrites the keys it knows with checked values, so later
 * readers can rely on their kinds while other top-level keys survive. The index entry builds on
 * that decoding, but marking a summary as interrupted is a separate step that works on the record
 * as given. The line functions check the kind of each text they read, so they also accept lines
 * that were not decoded.
 */
#include "meetings/meeting_record/record.h"

#include <algorithm>

#include "meetings/meeting_flow/meeting_flow.h"
#include "meetings/record_fields.h"
#include "summary/records/records.h"

namespace pelko::meetings {
namespace {

using json::Value;

Value whole_or(const Value* value, Value fallback) {
  const auto number = value != nullptr ? summary::whole_number(*value) : std::nullopt;
  return number ? Value(*number) : std::move(fallback);
}

// A decoded sub-record, or null when the record has none.
Value present_or_null(const Value* value, Value (*decode)(const Value&)) {
  return value == nullptr || value->is_null() ? Value(nullptr) : decode(*value);
}

Value named_speakers(const Value* names) {
  Value kept = Value::object();
  if (names == nullptr || !names->is_object()) return kept;
  // Entries whose name is not text are dropped one by one; the keys themselves are not checked.
  for (const auto& [number, name] : names->items()) {
    if (name.is_string()) kept[number] = name;
  }
  return kept;
}

Value stored_audio(const Value* stored) {
  if (stored == nullptr || !stored->is_object()) return nullptr;
  // The object is rebuilt from two keys, so anything else stored inside `audio` is lost, unlike
  // unknown keys at the top level of the record.
  return {{"ownership", text_or(member(*stored, "ownership"), nullptr)},
          {"fileURL", text_or(member(*stored, "fileURL"), nullptr)}};
}

// A job that ended one way or the other, or whose phase cannot be read, is no longer running.
bool is_summary_job_over(std::string_view phase) {
  return phase.empty() || phase == "completed" || phase == "failed" || phase == "interrupted";
}

// Adapts the pointer parameter of summary::decode_fact_layer to the reference that present_or_null
// passes.
Value decoded_fact_layer(const Value& layer) { return summary::decode_fact_layer(&layer); }

std::string text_member(const Value& line, std::string_view key) {
  const Value* text = member(line, key);
  return text != nullptr && text->is_string() ? text->get<std::string>() : std::string();
}

}  // namespace

Value decode_meeting_record(const Value& raw, std::string_view fallback_id) {
  // Changes go into the copy while `get` reads from `raw`, so a value found there is not disturbed
  // by keys written to `record`.
  Value record = raw;
  const auto get = [&](std::string_view key) { return member(raw, key); };
  const Value* id = get("id");
  record["id"] = id != nullptr && id->is_string() && !id->get_ref<const std::string&>().empty() ? *id
                                                                                                : Value(fallback_id);
  record["title"] = text_or(get("title"), "");
  record["startedAt"] = whole_or(get("startedAt"), 0);
  // A missing end stays null, whereas a missing start becomes 0; a 0 here would look like a real
  // end time.
  record["endedAt"] = whole_or(get("endedAt"), nullptr);
  // A missing or unknown completion is read as "interrupted", so such a record is not taken for a
  // completed one.
  record["completion"] = known_text_or_default(get("completion"), meeting_completions, "interrupted");
  record["applicationDisplayName"] = text_or(get("applicationDisplayName"), nullptr);
  const Value* lines = get("lines");
  record["lines"] = lines != nullptr ? timeline_lines(*lines) : std::vector<Value>();
  record["summaryState"] = known_text_or_default(get("summaryState"), summary_states, "notRequested");
  record["speakerNames"] = named_speakers(get("speakerNames"));
  record["audio"] = stored_audio(get("audio"));
  record["factLayer"] = present_or_null(get("factLayer"), decoded_fact_layer);
  record["summaryJob"] = present_or_null(get("summaryJob"), summary::decode_summary_job);
  record["renderedSummary"] = present_or_null(get("renderedSummary"), summary::decode_rendered_summary);
  record["summaryPreset"] = text_or(get("summaryPreset"), nullptr);
  record["summaryLanguage"] = text_or(get("summaryLanguage"), nullptr);
  // Unlike the other keys, this one is removed rather than set to null, so its presence in a
  // decoded record means that it holds a string.
  if (const Value* edited = get("editedMarkdown"); edited == nullptr || !edited->is_string()) {
    record.erase("editedMarkdown");
  }
  return record;
}

Value with_summary_interrupted(Value record) {
  const Value* job = member(record, "summaryJob");
  // The phase is matched against the known ones first, so an unknown phase becomes empty and
  // counts as over.
  const bool job_running = job != nullptr && job->is_object() &&
                           !is_summary_job_over(known_text_or_default(member(*job, "phase"), summary::job_phases, ""));
  // Either sign is enough: a job still running or a state of "running". If the job is "failed"
  // while the state says "running", the state becomes "interrupted" and the job keeps "failed".
  if (!job_running && text_or(member(record, "summaryState"), "") != "running") return record;
  record["summaryState"] = "interrupted";
  // Writing this without the condition would create a `summaryJob` in a record that has none.
  if (job_running) record["summaryJob"]["phase"] = "interrupted";
  return record;
}

Value meeting_index_entry(const Value& record) {
  const Value decoded = decode_meeting_record(record, nil_meeting_id);
  // The count and the audio flag come from keys of the input, not from its `lines` and `audio`. A
  // record with three lines but no `lineCount` gets 0.
  const Value* lines = member(record, "lineCount");
  const Value* audio = member(record, "hasAudio");
  return {{"id", decoded["id"]},
          {"title", decoded["title"]},
          {"startedAt", decoded["startedAt"]},
          {"endedAt", decoded["endedAt"]},
          {"completion", decoded["completion"]},
          {"applicationDisplayName", decoded["applicationDisplayName"]},
          {"lineCount", lines != nullptr && lines->is_number_unsigned() ? *lines : Value(0)},
          {"hasAudio", audio != nullptr && audio->is_boolean() && audio->get<bool>()},
          {"summaryState", decoded["summaryState"]}};
}

LineTexts line_texts(const Value& line, std::string_view translation_target) {
  LineTexts texts{text_member(line, "originalText"), std::nullopt};
  std::string translation = text_member(line, "translatedText");
  const std::string language = text_member(line, "translatedLanguage");
  // A translation is withheld only when both languages are given and differ, so one stored without
  // a language is shown under any target.
  const bool other_language = !translation_target.empty() && !language.empty() && language != translation_target;
  if (!translation.empty() && !other_language) texts.translation = std::move(translation);
  return texts;
}

std::optional<std::string> record_translation_target(const Value& lines, const std::vector<std::string>& targets) {
  // counts[i] belongs to targets[i], which lets the position of the highest count lead back to its
  // target.
  std::vector<std::size_t> counts(targets.size(), 0);
  for (const auto& line : lines) {
    if (text_member(line, "translatedText").empty()) continue;
    const auto found = std::find(targets.begin(), targets.end(), text_member(line, "translatedLanguage"));
    if (found != targets.end()) ++counts[static_cast<std::size_t>(found - targets.begin())];
  }
  // std::max_element returns the first of equal maxima, so two lines each for "uk" and "en" give
  // whichever is listed first.
  const auto most = std::max_element(counts.begin(), counts.end());
  // With no targets there is no element to read, so the test for the end has to come before the
  // dereference.
  if (most == counts.end() || *most == 0) return std::nullopt;
  return targets[static_cast<std::size_t>(most - counts.begin())];
}

std::string_view deletion_route(const std::optional<std::string>& ownership) {
  // An absent ownership is unequal to any text and so falls to "recordOnly".
  return ownership == "managed" ? "includingManagedAudio" : "recordOnly";
}

}  // namespace pelko::meetings
