#pragma once

#include <QtCore/QString>

#include <nlohmann/json.hpp>

#include <optional>

#include "Foundation/Strings.h"

// The label in front of a meeting line: the user's own channel or the participants, and with the
// speaker display on, the owner's name and the participants' saved or numbered speakers.
namespace MeetingSpeakerLabel {

// `line` is a line of the meeting record ("channel", "speaker"); `speakerNames` its record's
// "speakerNames" (may be null); `anyLabelled` tells that some line of the meeting has a speaker.
QString For(const nlohmann::json& line, const nlohmann::json* speakerNames, bool anyLabelled, const QString& ownerName,
            const Strings& strings, std::optional<bool> showSpeakers = std::nullopt);

}  // namespace MeetingSpeakerLabel
