#pragma once

#include <QtCore/QString>

// The voice prompt is not offered in this program: its role is neither shown nor dispatched.
class VoicePromptVisibility {
 public:
  VoicePromptVisibility() = delete;
  static bool Allows(const QString& role) { return role != QLatin1String("promptDictation"); }
};
