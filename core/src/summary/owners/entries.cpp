/*
 * Fills in the owner of actions that name nobody, using who spoke the cited lines. The lines are
 * first turned into a map from line id to owner; then each fact is copied, and an action gains an
 * owner when all its evidence leads to the same one. Facts keep their order and number.
 */
#include <optional>
#include <string>
#include <unordered_map>

#include "json/entry.h"
#include "pelko_core.h"
#include "summary/records/records.h"
#include "summary/transcript_chunks/transcript_lines.h"
#include "text/trim.h"
#include "text/unicode.h"

namespace pelko::summary {
namespace {

using json::Keys;
using json::Value;

using LineOwners = std::unordered_map<std::string, std::optional<std::string>>;

// Lines that are not objects or lack a text id are skipped. A line whose speaker is unknown still
// gets an entry, holding no owner.
LineOwners line_owner_map(const Value& lines) {
  LineOwners owners;
  for (const auto& line : lines) {
    if (!line.is_object()) continue;
    const auto id = line.find("id");
    if (id == line.end() || !id->is_string()) continue;
    std::optional<std::string> owner;
    const auto channel = line.find("channel");
    const auto speaker = line.find("speaker");
    // The channel is tested before the speaker, so a "me" line keeps the me owner whatever speaker
    // it carries.
    if (channel != line.end() && channel->is_string() && channel->get_ref<const std::string&>() == "me") {
      owner = std::string(me_owner);
    } else if (const auto number = speaker_number(speaker == line.end() ? nullptr : &*speaker)) {
      owner = std::string(speaker_owner_prefix) + std::to_string(*number);
    }
    // When an id occurs twice the later line replaces the earlier one, even if it has no owner.
    owners[id->get<std::string>()] = std::move(owner);
  }
  return owners;
}

std::optional<std::string> owner_for_line_id(const Value& evidence, const LineOwners& owners) {
  if (!evidence.is_object()) return std::nullopt;
  const auto line = evidence.find("lineID");
  if (line == evidence.end() || !line->is_string()) return std::nullopt;
  const auto found = owners.find(line->get_ref<const std::string&>());
  return found == owners.end() ? std::nullopt : found->second;
}

// The one owner behind every cited line of an action that names nobody.
std::optional<std::string> inferred_owner(const Value& fact, const LineOwners& owners) {
  if (!fact.is_object()) return std::nullopt;
  const auto kind = fact.find("kind");
  if (kind == fact.end() || !kind->is_string() || kind->get_ref<const std::string&>() != "action") return std::nullopt;
  const auto owner = fact.find("owner");
  // An owner that is blank or not a text counts as missing and can be filled in.
  if (owner != fact.end() && owner->is_string() &&
      !text::trim(owner->get_ref<const std::string&>(), text::is_white_space).empty()) {
    return std::nullopt;
  }
  const auto evidence = fact.find("evidence");
  if (evidence == fact.end() || !evidence->is_array() || evidence->empty()) return std::nullopt;
  const auto first = owner_for_line_id(evidence->front(), owners);
  if (!first) return std::nullopt;
  for (const auto& entry : *evidence) {
    // An entry without an owner also differs from first, so one untraceable line is enough to
    // leave the action as it was.
    if (owner_for_line_id(entry, owners) != first) return std::nullopt;
  }
  return first;
}

Value owner_inference_answer(const Keys& keys) {
  const auto* facts = keys.find("facts");
  const auto* lines = keys.find("lines");
  if (facts == nullptr || !facts->is_array() || lines == nullptr || !lines->is_array()) throw json::Refused{};
  const LineOwners owners = line_owner_map(*lines);
  Value answered = Value::array();
  for (const auto& fact : *facts) {
    Value copy = fact;
    if (const auto owner = inferred_owner(fact, owners)) copy["owner"] = *owner;
    answered.push_back(std::move(copy));
  }
  return {{"facts", answered}};
}

}  // namespace
}  // namespace pelko::summary

extern "C" char* pelko_summary_owner_inference(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::owner_inference_answer);
}
