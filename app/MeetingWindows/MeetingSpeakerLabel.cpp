/*
 * Picks a label by falling through from the most specific case: display off, own channel, saved
 * speaker name, speaker number, then a general text. Fields that are absent or of the wrong type
 * count as empty, so a malformed line still gets a label.
 */
#include "MeetingWindows/MeetingSpeakerLabel.h"

#include <cstdint>
#include <string>

namespace MeetingSpeakerLabel {

namespace {

QString TextOf(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

// The line's speaker number when it is a whole number above 0, else 0.
std::int64_t SpeakerOf(const nlohmann::json& line) {
  if (!line.is_object()) return 0;
  const auto found = line.find("speaker");
  if (found == line.end() || !found->is_number_integer()) return 0;
  const auto number = found->get<std::int64_t>();
  return number > 0 ? number : 0;
}

}  // namespace

QString For(const nlohmann::json& line, const nlohmann::json* speakerNames, bool anyLabelled, const QString& ownerName,
            const Strings& strings, std::optional<bool> showSpeakers) {
  const auto text = [&strings](const char* key) { return strings.get_Item(QString::fromLatin1(key)); };
  const bool me = TextOf(line, "channel") == QStringLiteral("me");
  // An unset choice counts as off, and then only the channel decides.
  if (!showSpeakers.value_or(false)) return text(me ? "overlay.meeting.me" : "overlay.meeting.participants");
  if (me) return ownerName.isEmpty() ? text("meeting.speakers.owner.label") : ownerName;
  if (const std::int64_t speaker = SpeakerOf(line); speaker > 0) {
    // Names are keyed by the number as text: speaker 2 looks up "2". A name of blanks alone is
    // trimmed to nothing and gives the numbered label.
    const QString name =
        speakerNames == nullptr ? QString() : TextOf(*speakerNames, std::to_string(speaker).c_str()).trimmed();
    return name.isEmpty() ? text("overlay.meeting.speaker").arg(speaker) : name;
  }
  // A line without a number is called unknown only where other lines do have speakers.
  return text(anyLabelled ? "overlay.meeting.unknownSpeaker" : "overlay.meeting.participants");
}

}  // namespace MeetingSpeakerLabel
