/*
 * Holds the built-in voice commands and converts command lists from and to JSON. The order of a
 * list is kept throughout, since insertion commands are applied one after another in that order.
 */
#include "dictation/voice/commands.h"

#include <algorithm>

#include "text/unicode.h"

namespace pelko::voice {

const VoiceCommands& default_voice_commands() {
  // If "абзац" ran before "новый абзац", the spoken "новый абзац" would lose its second word and
  // leave "новый" in the text. The deletion phrases have an empty insertion because deletion_of
  // recognises them by their phrase.
  static const VoiceCommands commands = {
      {"точка с запятой", ";"},
      {"восклицательный знак", "!"},
      {"вопросительный знак", "?"},
      {"знак вопроса", "?"},
      {"знак восклицания", "!"},
      {"новая строка", "\n"},
      {"с новой строки", "\n"},
      {"с красной строки", "\n\n"},
      {"новый абзац", "\n\n"},
      {"двоеточие", ":"},
      {"запятая", ","},
      {"тире", "\u2014"},
      {"точка", "."},
      {"перевод строки", "\n"},
      {"красная строка", "\n\n"},
      {"абзац", "\n\n"},
      {"разделитель", "\n\n---\n\n"},
      {"удалить слово", ""},
      {"удалить предложение", ""},
      {"удалить все", ""},
      {"удалить всё", ""},
  };
  return commands;
}

std::optional<VoiceCommands> decode_voice_commands(const json::Value& value) {
  if (!value.is_array()) return std::nullopt;
  VoiceCommands commands;
  commands.reserve(value.size());
  for (const json::Value& element : value) {
    // One unfit element rejects the whole list, so a caller never works with part of it. An empty
    // array is valid and gives an empty list.
    if (!element.is_object()) return std::nullopt;
    const auto spoken = element.find("spoken");
    const auto insertion = element.find("insertion");
    const auto enabled = element.find("enabled");
    if (spoken == element.end() || !spoken->is_string() || insertion == element.end() ||
        !insertion->is_string() || enabled == element.end() || !enabled->is_boolean()) {
      return std::nullopt;
    }
    commands.push_back({spoken->get<std::string>(), insertion->get<std::string>(), enabled->get<bool>()});
  }
  return commands;
}

VoiceCommands complete_voice_commands(VoiceCommands commands) {
  // An empty list stays empty and is not filled with the built-in commands.
  if (commands.empty()) return commands;
  std::vector<std::string> present;
  present.reserve(commands.size());
  // Disabled commands count as present too, so a built-in one that was switched off is not added
  // again as enabled: a list holding only a disabled "Точка" gains the other 20 and not "точка".
  for (const auto& command : commands) present.push_back(text::lower_case(command.spoken));
  for (const auto& built_in : default_voice_commands()) {
    if (std::find(present.begin(), present.end(), text::lower_case(built_in.spoken)) == present.end()) {
      commands.push_back(built_in);
    }
  }
  return commands;
}

json::Value voice_commands_to_json(const VoiceCommands& commands) {
  json::Value list = json::Value::array();
  for (const auto& command : commands) {
    list.push_back({{"spoken", command.spoken}, {"insertion", command.insertion}, {"enabled", command.enabled}});
  }
  return list;
}

}  // namespace pelko::voice
