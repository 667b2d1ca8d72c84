#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <optional>

// The message the dictation HUD flashes, and whether the session has reported its first sound.
struct DictationHudState {
  // Shows the message until `now` + `duration` (milliseconds of the tick clock).
  void Flash(const QString& message, std::int64_t now, std::int64_t duration);
  // The message while it shows; from its end on, none, and the message is forgotten.
  std::optional<QString> CurrentMessage(std::int64_t now);

  std::optional<QString> Message;
  std::int64_t Until = 0;
  // Set when the session reports its first sound, cleared when a run warms up.
  bool Ready = false;
};
