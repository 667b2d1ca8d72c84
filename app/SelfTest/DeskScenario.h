#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SelfTest/SelfTest.h"

// The world a self-test runs in on the desk, read from a small text file: a fake application
// focused with an empty text field, a microphone of its own, and a speech recording that the
// microphone hears once the dictation records; for a meeting, also a call application whose sound
// the computer plays meanwhile. The file has one "key: value" a line;
// empty lines and lines starting with "#" are skipped:
//   app: notepad              the fake application ("notepad", "wordpad" or "browser")
//   text: Hello               what the field holds before (optional)
//   speech: dictation.wav     a mono 16 kHz WAV, relative to the scenario file
//   call: call.wav            what a running "Zoom" plays on the speakers, the same way (optional)
//   models: models            the recognition models the run takes instead of those shipped
//                             beside the program, relative to the scenario file (optional)
class DeskScenario : public SelfTestWorld {
 public:
  struct Description {
    QString App;
    QString Text;
    QString Speech;  // an absolute path
    QString Call;    // an absolute path, or empty
    QString Models;  // an absolute path, or empty
  };

  // Reads a scenario file. A missing file, an unknown key or application, or a missing "app" or
  // "speech" throws std::runtime_error naming the file and the fault.
  static Description Read(const QString& path);
  // "PELKO_DESK_SCENARIO" when set, else "SelfTest/<test>.scenario" beside the program; none when
  // that file does not exist.
  static std::optional<QString> DefaultPath(const QString& test);

  // Reads the recording (std::runtime_error when it is no 16 kHz WAV), launches the application
  // with its field focused, makes the scenario's microphone the default one and points the
  // installer at the scenario's models. A call's application is running and sounding already.
  explicit DeskScenario(const Description& description);

  // The speech, and the call's sound when there is one; the longer of the two.
  int Speak() override;
  QString Landed() const override;
  void HangUp() override;
  void PlayOnSpeakers(int seconds) override;
  std::vector<float> OwnPhrase() const override { return speech_; }

 private:
  // A mono 16 kHz WAV; std::runtime_error naming the file otherwise.
  static std::vector<float> Recording(const QString& path);

  std::vector<float> speech_;
  std::vector<float> call_;
  std::u16string speakers_;
  std::uint32_t caller_ = 0;
  std::uint32_t callerThread_ = 0;
  std::u16string microphone_;
  std::uint32_t field_ = 0;
};
