/*
 * Keeps one message with its end time; expiry happens only when the message is read.
 */
#include "Dictation/DictationHudState.h"

void DictationHudState::Flash(const QString& message, std::int64_t now, std::int64_t duration) {
  Message = message;
  Until = now + duration;
}

std::optional<QString> DictationHudState::CurrentMessage(std::int64_t now) {
  if (now >= Until) Message.reset();
  return Message;
}
