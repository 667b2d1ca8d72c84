#pragma once

#include <optional>
#include <string>
#include <vector>

#include "json/value.h"

namespace pelko::voice {

// A spoken command: the phrase the user says and what replaces it.
struct VoiceCommand {
  std::string spoken;
  std::string insertion;
  bool enabled = true;
};

using VoiceCommands = std::vector<VoiceCommand>;

// The built-in Russian commands. Order matters: a phrase that holds a shorter command's phrase
// comes before it.
const VoiceCommands& default_voice_commands();

// A stored command list: an array of objects with a text "spoken", a text "insertion" and a truth
// value "enabled". None when any of it does not fit.
std::optional<VoiceCommands> decode_voice_commands(const json::Value& value);

// A non-empty list with every built-in command it lacks (phrases compared lower-cased) appended.
VoiceCommands complete_voice_commands(VoiceCommands commands);

json::Value voice_commands_to_json(const VoiceCommands& commands);

}  // namespace pelko::voice
