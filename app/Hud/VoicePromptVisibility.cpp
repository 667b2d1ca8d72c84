/*
 * Drops the mode "promptDictation", matched case-sensitively, and keeps the others in their order,
 * unknown ones included; the preset list is empty.
 */
#include "Hud/VoicePromptVisibility.h"

namespace VoicePromptVisibility {

bool Allows(const QString& mode) { return mode != QLatin1String("promptDictation"); }

QStringList ShownModes(const QStringList& modes) {
  QStringList shown;
  for (const QString& mode : modes) {
    if (Allows(mode)) shown.append(mode);
  }
  return shown;
}

}  // namespace VoicePromptVisibility

namespace StylePresetsVisibility {

QStringList ShownPresets() { return {}; }

}  // namespace StylePresetsVisibility
