#pragma once

#include <string>
#include <string_view>

#include "dictation/voice/commands.h"

namespace pelko::voice {

// Replaces every spoken command phrase of the enabled commands by its insertion, in list order,
// then carries out the deletion commands. Mark runs are tidied only when something changed.
std::string apply_voice_punctuation(std::string_view text, const VoiceCommands& commands);

// The same with the built-in commands.
std::string apply_default_voice_punctuation(std::string_view text);

}  // namespace pelko::voice
