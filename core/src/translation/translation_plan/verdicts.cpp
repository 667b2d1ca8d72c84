#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "json/entry.h"
#include "json/writer.h"
#include "pelko_core.h"

// What the operating system's translator was found able to do for each direction, kept by the
// caller as a list of records stamped with the system build under which each was found.
namespace pelko::translation_plan {
namespace {

using json::Keys;
using json::Value;

const Value& required_value(const Keys& keys, const char* key) {
  const Value* value = keys.find(key);
  if (value == nullptr) throw json::Refused{};
  return *value;
}

// Directions are compared by their written form, which is the same for equal JSON values: keys
// sorted, and an integer never written like a number with a fraction.
std::string key_of(const Value& direction) { return json::write(direction); }

// The first record of each direction in the list, by the direction's key.
std::unordered_map<std::string, std::size_t> first_records(std::span<const Value> entries) {
  std::unordered_map<std::string, std::size_t> records;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].is_object()) continue;
    const auto found = entries[i].find("direction");
    if (found != entries[i].end()) records.try_emplace(key_of(*found), i);
  }
  return records;
}

struct VerdictQuestion {
  std::span<const Value> entries;
  std::unordered_map<std::string, std::size_t> records;
  std::string current_build;
  bool requires_typed_diagnostics;
  std::unordered_set<std::string> diagnosed;
};

VerdictQuestion read_question(const Keys& keys) {
  VerdictQuestion question{keys.required<json::Records>("entries"), {}, keys.required<json::Text>("currentBuild"),
                           keys.lenient<json::Truth>("requiresTypedDiagnostics", false), {}};
  question.records = first_records(question.entries);
  for (const Value& direction : keys.lenient<json::Records>("diagnosedDirections", {})) {
    question.diagnosed.insert(key_of(direction));
  }
  return question;
}

// A stored "unavailable" is not trusted while typed diagnostics are required and the direction
// has not been diagnosed that way.
Value verdict_of(const VerdictQuestion& question, const Value& direction) {
  const std::string key = key_of(direction);
  const auto stored = question.records.find(key);
  if (stored == question.records.end()) return {{"isStale", false}, {"readiness", "notChecked"}};
  const Value& record = question.entries[stored->second];
  const auto found = record.find("verdict");
  if (found == record.end()) throw json::Refused{};
  const Keys verdict(*found);
  const auto build = verdict.required<json::Text>("macOSBuild");
  const Value* readiness = verdict.find("readiness");
  Value answered = readiness ? *readiness : Value();
  if (question.requires_typed_diagnostics && !question.diagnosed.contains(key) && answered == "unavailable") {
    answered = "notChecked";
  }
  return {{"isStale", build != question.current_build}, {"readiness", std::move(answered)}};
}

Value verdict_record_answer(const Keys& keys) {
  const Value& direction = required_value(keys, "direction");
  const Value& readiness = required_value(keys, "readiness");
  const auto build = keys.required<json::Text>("build");
  const auto entries = keys.required<json::Records>("entries");
  const Value record = {{"direction", direction}, {"verdict", {{"macOSBuild", build}, {"readiness", readiness}}}};
  Value list(Value::array_t(entries.begin(), entries.end()));
  const auto records = first_records(entries);
  if (const auto stored = records.find(key_of(direction)); stored != records.end()) list[stored->second] = record;
  else list.push_back(record);
  return {{"entries", std::move(list)}};
}

Value verdict_answer(const Keys& keys) {
  const VerdictQuestion question = read_question(keys);
  return verdict_of(question, required_value(keys, "direction"));
}

Value verdicts_answer(const Keys& keys) {
  const VerdictQuestion question = read_question(keys);
  Value answers = Value::array();
  for (const Value& direction : keys.required<json::Records>("directions")) answers.push_back(verdict_of(question, direction));
  return {{"answers", std::move(answers)}};
}

}  // namespace
}  // namespace pelko::translation_plan

extern "C" {

char* pelko_apple_verdict_record(const char* request) {
  return pelko::json::answer_keys(request, pelko::translation_plan::verdict_record_answer);
}

char* pelko_apple_verdict(const char* request) {
  return pelko::json::answer_keys(request, pelko::translation_plan::verdict_answer);
}

char* pelko_apple_verdicts(const char* request) {
  return pelko::json::answer_keys(request, pelko::translation_plan::verdicts_answer);
}

}
