/*
 * Serves the two C entry points that decide whether to offer a recognition model revision and that
 * record the user's reply. Nothing is kept here: the caller passes the stored record in, and
 * stores the one that the answer call returns for the next decision. The stored record and the
 * installed revision are read leniently, while the offered revision, the time and the reply are
 * required.
 */
#include <cmath>
#include <limits>

#include "services/recognition_model_update/model_update.h"
#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::recognition_model_update {
namespace {

using json::Keys;
using json::Value;

// A stored record is read leniently: a malformed one is absent, a malformed field its default.
std::optional<ModelUpdateRecord> read_record(const Keys& keys) {
  const Value* record = keys.find("record");
  if (record == nullptr || !record->is_object()) return std::nullopt;
  // The revision is the one field a record cannot do without, because it tells which offer the
  // answers belong to.
  const auto revision = record->find("revision");
  if (revision == record->end() || !revision->is_string()) return std::nullopt;
  ModelUpdateRecord read{revision->get<std::string>()};
  if (const auto declines = record->find("declines"); declines != record->end()) {
    // Unsigned is tested first because is_number_integer is true for unsigned values too, and a
    // huge one read as signed could turn negative.
    if (declines->is_number_unsigned()) {
      // Capped before the cast: 4294967296 becomes 2, where a bare cast to a 32-bit unsigned would
      // give 0.
      read.declines = static_cast<unsigned>(std::min<std::uint64_t>(declines->get<std::uint64_t>(), 2));
    } else if (declines->is_number_integer() && declines->get<std::int64_t>() >= 0) {
      read.declines = static_cast<unsigned>(std::min<std::int64_t>(declines->get<std::int64_t>(), 2));
    }
  }
  if (const auto at = record->find("lastDeclinedAt"); at != record->end() && at->is_number()) {
    const double seconds = at->get<double>();
    // A negative or non-finite time leaves the default 0.
    if (std::isfinite(seconds) && seconds >= 0) read.last_declined_at = seconds;
  }
  if (const auto accepted = record->find("accepted"); accepted != record->end()) {
    read.accepted = accepted->is_boolean() && accepted->get<bool>();
  }
  return read;
}

std::string offered_revision(const Keys& keys) {
  std::string offered = keys.required<json::Text>("offeredRevision");
  if (offered.empty()) throw json::Refused{};
  return offered;
}

std::string installed_revision(const Keys& keys) {
  const Value* installed = keys.find("installedRevision");
  // A missing or mistyped value reads as empty text, which decide takes as no model installed.
  return installed != nullptr && installed->is_string() ? installed->get<std::string>() : std::string();
}

Value decision_answer(const Keys& keys) {
  const std::string offered = offered_revision(keys);
  const double now = keys.required<json::Number>("now");
  const Decision decision = decide(installed_revision(keys), offered, read_record(keys), now);
  return {{"ask", decision.ask}, {"updateAvailable", decision.update_available}, {"useOffered", decision.use_offered}};
}

Value answer_answer(const Keys& keys) {
  const std::string offered = offered_revision(keys);
  const std::string given = keys.required<json::Text>("answer");
  // With other texts refused here, the choice below can treat whatever is not "update" as "later".
  if (given != "update" && given != "later") throw json::Refused{};
  const double now = keys.required<json::Number>("now");
  const ModelUpdateRecord record =
      answer(offered, given == "update" ? Answer::update : Answer::later, read_record(keys), now);
  // The key names are those read_record looks up, so this object can come back as "record".
  return {{"accepted", record.accepted},
          {"declines", record.declines},
          {"lastDeclinedAt", record.last_declined_at},
          {"revision", record.revision}};
}

}  // namespace
}  // namespace pelko::recognition_model_update

extern "C" {

char* pelko_model_update_decision(const char* request) {
  return pelko::json::answer_keys(request, pelko::recognition_model_update::decision_answer);
}

char* pelko_model_update_answer(const char* request) {
  return pelko::json::answer_keys(request, pelko::recognition_model_update::answer_answer);
}

}
