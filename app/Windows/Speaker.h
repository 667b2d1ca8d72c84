#pragma once

#include <QtCore/QString>

#include <vector>

#include "Windows/Win32/Sapi.h"

// Reads text aloud through the system's speech output, one language per piece of text; a second
// toggle while speaking stops. Used from the UI thread; the speech runs inside the voice.
class Speaker {
 public:
  struct Segment {
    QString Text;
    QString Language;  // a language code; may be empty
    bool operator==(const Segment&) const = default;
  };

  Speaker() = default;
  ~Speaker() { Dispose(); }
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // Stops and answers false while speaking; otherwise starts reading and answers true, or false
  // when there is nothing to read. Throws SystemFailureException when there is no voice
  // (NotAvailable) or the voice refuses the text (Refused, with the result code).
  bool Toggle(const std::vector<Segment>& segments);
  // False without a voice or when the voice cannot tell.
  bool IsSpeaking();
  // Purges the voice's queue at once; failures are ignored.
  void Stop();
  void Dispose();

 private:
  ISpVoice& Voice();
  ComPtr<ISpVoice> voice_;
};
