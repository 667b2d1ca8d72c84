/*
 * Exposes two C entry points over JSON: one labels lines with speakers from per-slot activity, the
 * other returns the stems of speaker names. Lines are read into SpeakerTurnLine records, and a
 * line that cannot be read is left out while the others still count. The turns request is refused
 * without its array, whereas the stems request then yields an empty list.
 */
#include "json/entry.h"
#include "meetings/speaker_turns/turns.h"
#include "pelko_core.h"

namespace pelko::meetings {
namespace {

using json::Keys;
using json::Value;

std::optional<SpeakerTurnLine> read_speaker_turn_line(const Value& element) {
  if (!element.is_object()) return std::nullopt;
  const auto activity = element.find("activity");
  const auto line_id = element.find("lineID");
  const auto seconds = element.find("seconds");
  const auto frames = element.find("frames");
  // The activity array needs exactly speaker_slots entries, because a value's position is its slot
  // number. A shorter or longer array drops the line.
  if (activity == element.end() || !activity->is_array() || activity->size() != speaker_slots ||
      line_id == element.end() || !line_id->is_string() || seconds == element.end() || !seconds->is_number() ||
      frames == element.end()) {
    return std::nullopt;
  }
  const auto frame_count = json::Unsigned{}.read(*frames);
  if (!frame_count) return std::nullopt;
  SpeakerTurnLine line{line_id->get<std::string>(), seconds->get<double>(), *frame_count, {}};
  for (std::size_t slot = 0; slot < speaker_slots; ++slot) {
    // One non-number drops the whole line; skipping just that value would shift the later ones
    // into wrong slots.
    if (!(*activity)[slot].is_number()) return std::nullopt;
    line.activity[slot] = (*activity)[slot].get<double>();
  }
  return line;
}

std::vector<SpeakerTurnLine> read_speaker_turn_lines(const Value& elements) {
  std::vector<SpeakerTurnLine> lines;
  for (const auto& element : elements) {
    if (auto line = read_speaker_turn_line(element)) lines.push_back(std::move(*line));
  }
  return lines;
}

Value turns_answer(const Keys& keys) {
  const auto* lines = keys.find("lines");
  if (lines == nullptr || !lines->is_array()) throw json::Refused{};
  return speaker_groups_answer(label_speaker_turns(read_speaker_turn_lines(*lines)));
}

Value stems_answer(const Value& request) {
  std::vector<std::string> names;
  // The object test comes before `find`, so a request of another kind is never searched by key; it
  // leaves `names` empty.
  const auto found = request.is_object() ? request.find("names") : request.end();
  if (request.is_object() && found != request.end() && found->is_array()) {
    for (const auto& name : *found) {
      if (name.is_string()) names.push_back(name.get<std::string>());
    }
  }
  Value stems = Value::array();
  // The stems come from a std::set, so the list has no duplicates and is in byte order of the
  // UTF-8 text.
  for (const auto& stem : speaker_name_stems(names)) stems.push_back(stem);
  return {{"stems", stems}};
}

}  // namespace
}  // namespace pelko::meetings

extern "C" {

char* pelko_meeting_speaker_turns(const char* request) {
  return pelko::json::answer_keys(request, pelko::meetings::turns_answer);
}

char* pelko_meeting_speaker_stems(const char* request) {
  return pelko::json::answer_value(request, pelko::meetings::stems_answer);
}

}
