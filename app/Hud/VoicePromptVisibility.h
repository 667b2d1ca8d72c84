#pragma once

#include <QtCore/QStringList>

// The voice prompt mode is held back: the HUD and the key combinations never offer it.
namespace VoicePromptVisibility {

bool Allows(const QString& mode);
QStringList ShownModes(const QStringList& modes);

}  // namespace VoicePromptVisibility

// The style presets the HUD offers: none, in every mode.
namespace StylePresetsVisibility {

QStringList ShownPresets();

}  // namespace StylePresetsVisibility
