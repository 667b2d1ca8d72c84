/*
 * Reads the JSON records of a summary, namely the fact layer, the job and the rendered summary,
 * and writes each back with a fixed set of keys and defaults for what cannot be used. Facts are
 * treated more strictly: one that fails a required check is dropped whole, while the layer around
 * it is still answered. The decoders build on a few small readers that report a bad value as null,
 * none or a fallback.
 */
#include "summary/records/records.h"

#include <algorithm>
#include <limits>

#include "summary/presets/presets.h"

namespace pelko::summary {
namespace {

using json::Value;

// 2001-01-01 counted from 1970-01-01, negated: the time of a record that never had one.
constexpr double no_time = -978307200.0;

// Gives null both for a missing key and for a value that is not an object, so callers need no test
// of their own. The pointer borrows from object and is valid as long as that value lives
// unchanged.
const Value* member(const Value& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool is_kind(const Value& value) {
  return value.is_string() && std::find(fact_kinds.begin(), fact_kinds.end(),
                                        value.get_ref<const std::string&>()) != fact_kinds.end();
}

// Absent or null gives null, a text passes when `accept` holds; none refuses the fact.
template <class Accept>
std::optional<Value> optional_text(const Value& fact, std::string_view key, Accept accept) {
  const Value* value = member(fact, key);
  if (value == nullptr || value->is_null()) return Value(nullptr);
  if (!value->is_string() || !accept(*value)) return std::nullopt;
  return *value;
}

// All four keys must be present and of the right type; the result holds just these, with both
// offsets turned into doubles. The offsets are not compared with each other.
std::optional<Value> read_evidence(const Value& evidence) {
  if (!evidence.is_object()) return std::nullopt;
  const Value* line = member(evidence, "lineID");
  const Value* start = member(evidence, "startOffset");
  const Value* end = member(evidence, "endOffset");
  const Value* excerpt = member(evidence, "excerpt");
  if (line == nullptr || !is_uuid_value(*line) || start == nullptr || !start->is_number() || end == nullptr ||
      !end->is_number() || excerpt == nullptr || !excerpt->is_string()) {
    return std::nullopt;
  }
  return Value{{"lineID", *line}, {"startOffset", start->get<double>()}, {"endOffset", end->get<double>()},
               {"excerpt", *excerpt}};
}

// Importance cannot refuse a fact: 0, 6, 3.0 and "3" all become null, while whole numbers from 1
// to 5 pass.
Value importance_one_to_five(const Value* value) {
  if (value == nullptr) return nullptr;
  const auto number = whole_number(*value);
  if (!number || *number < 1 || *number > 5) return nullptr;
  return *number;
}

std::int64_t whole_or(const Value* value, std::int64_t fallback) {
  if (value == nullptr) return fallback;
  return whole_number(*value).value_or(fallback);
}

double time_or_none(const Value* value) { return value != nullptr && value->is_number() ? value->get<double>() : no_time; }

}  // namespace

// Checks form alone: 36 bytes, dashes at 8, 13, 18 and 23, and hex digits of either case
// elsewhere. A form with braces or without dashes fails.
bool is_uuid_text(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !is_hex_digit(text[i])) return false;
  }
  return true;
}

bool is_uuid_value(const Value& value) { return value.is_string() && is_uuid_text(value.get_ref<const std::string&>()); }

std::optional<std::int64_t> whole_number(const Value& value) {
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    // A number beyond the signed range would not keep its value in the cast, so it counts as no
    // whole number.
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  // A number stored as floating point, such as 2.0, ends here with none.
  return std::nullopt;
}

std::optional<Value> read_layer_fact(const Value& fact) {
  if (!fact.is_object()) return std::nullopt;
  const Value* id = member(fact, "id");
  const Value* kind = member(fact, "kind");
  const Value* evidence = member(fact, "evidence");
  const Value* subject = member(fact, "subjectKey");
  const Value* text = member(fact, "text");
  const Value* created = member(fact, "createdAt");
  // The six required keys are tested in one place, each for null before its type, so the
  // dereferences below are valid.
  if (id == nullptr || !is_uuid_value(*id) || kind == nullptr || !is_kind(*kind) || evidence == nullptr ||
      !evidence->is_array() || subject == nullptr || !subject->is_string() || text == nullptr ||
      !text->is_string() || created == nullptr || !created->is_number()) {
    return std::nullopt;
  }
  const auto any_text = [](const Value&) { return true; };
  const auto owner = optional_text(fact, "owner", any_text);
  const auto deadline = optional_text(fact, "deadline", any_text);
  const auto supersedes = optional_text(fact, "supersedes", is_uuid_value);
  const auto superseded_by = optional_text(fact, "supersededByID", is_uuid_value);
  // An empty optional means a present but wrong value; an absent key arrives here as a JSON null
  // and passes.
  if (!owner || !deadline || !supersedes || !superseded_by) return std::nullopt;
  Value read_evidence_list = Value::array();
  for (const auto& element : *evidence) {
    auto read = read_evidence(element);
    // One bad evidence entry drops the whole fact rather than just the entry. An empty list
    // passes.
    if (!read) return std::nullopt;
    read_evidence_list.push_back(std::move(*read));
  }
  return Value{{"id", *id},
               {"kind", *kind},
               {"subjectKey", *subject},
               {"text", *text},
               {"owner", *owner},
               {"deadline", *deadline},
               {"evidence", std::move(read_evidence_list)},
               {"createdAt", created->get<double>()},
               {"supersedes", *supersedes},
               {"supersededByID", *superseded_by},
               {"importance", importance_one_to_five(member(fact, "importance"))}};
}

// Unusable facts are left out and the rest keep their order. A null pointer, or a value that is
// not an object, gives an empty list and version 1.
Value decode_fact_layer(const Value* layer) {
  Value facts = Value::array();
  const Value null_layer;
  // null_layer is a named local so that source refers to a living value even when no layer was
  // given.
  const Value& source = layer == nullptr ? null_layer : *layer;
  if (const Value* listed = member(source, "facts"); listed != nullptr && listed->is_array()) {
    for (const auto& fact : *listed) {
      if (auto read = read_layer_fact(fact)) facts.push_back(std::move(*read));
    }
  }
  // A version below 1 is raised to 1, and one that is not a whole number also gives 1.
  return {{"facts", std::move(facts)}, {"version", std::max<std::int64_t>(whole_or(member(source, "version"), 1), 1)}};
}

Value decode_summary_job(const Value& job) {
  const std::int64_t total = std::max<std::int64_t>(whole_or(member(job, "chunksTotal"), 0), 0);
  // The total is settled first because it caps this count: 9 of 5 becomes 5, and a total of -2
  // becomes 0 and pulls the count to 0.
  const std::int64_t processed = std::min(std::max<std::int64_t>(whole_or(member(job, "chunksProcessed"), 0), 0), total);
  const Value* phase = member(job, "phase");
  // The type test must precede the text read. A phase outside job_phases is answered as
  // "interrupted".
  const bool known_phase = phase != nullptr && phase->is_string() &&
                           std::find(job_phases.begin(), job_phases.end(), phase->get_ref<const std::string&>()) !=
                               job_phases.end();
  const Value* error = member(job, "lastError");
  return {{"chunksProcessed", processed},
          {"chunksTotal", total},
          {"lastError", error != nullptr && error->is_string() ? *error : Value(nullptr)},
          {"phase", known_phase ? *phase : Value("interrupted")},
          {"updatedAt", time_or_none(member(job, "updatedAt"))}};
}

Value decode_rendered_summary(const Value& summary) {
  const Value* markdown = member(summary, "markdown");
  const Value markdown_text = markdown != nullptr && markdown->is_string() ? *markdown : Value("");
  const Value* plain = member(summary, "plainText");
  const Value* preset = member(summary, "preset");
  const bool known_preset = preset != nullptr && preset->is_string() &&
                            std::find(summary_presets.begin(), summary_presets.end(),
                                      preset->get_ref<const std::string&>()) != summary_presets.end();
  const Value* language = member(summary, "language");
  Value used = Value::array();
  // The ids are taken all or none: a single malformed one leaves the list empty, so the answer
  // does not hold a partial list.
  if (const Value* ids = member(summary, "usedFactIDs");
      ids != nullptr && ids->is_array() && std::all_of(ids->begin(), ids->end(), is_uuid_value)) {
    used = *ids;
  }
  return {{"factLayerVersion", whole_or(member(summary, "factLayerVersion"), 1)},
          {"language", language != nullptr && language->is_string() ? *language : Value("en")},
          {"markdown", markdown_text},
          {"plainText", plain != nullptr && plain->is_string() ? *plain : markdown_text},
          {"preset", known_preset ? *preset : Value("standard")},
          {"renderedAt", time_or_none(member(summary, "renderedAt"))},
          {"usedFactIDs", std::move(used)}};
}

// Kinds and phases come from the same tables the decoders check against, so a phase added to
// job_phases reaches both the callers of this function and decode_summary_job.
Value summary_types_constants() {
  return {{"factKinds", fact_kinds},
          {"rejections", {"noEvidence", "unknownLineID", "excerptNotFound", "offsetMismatch", "inventedOwner",
                          "unEvidencedEntity"}},
          {"jobPhases", job_phases},
          {"engineBackends", {"apple", "qwen"}},
          {"meOwnerSentinel", me_owner},
          {"speakerOwnerPrefix", speaker_owner_prefix},
          {"asciiCharactersPerToken", 2.0},
          {"otherCharactersPerToken", 1.0},
          {"minorImportance", minor_importance}};
}

}  // namespace pelko::summary
