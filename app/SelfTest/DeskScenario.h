#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SelfTest/SelfTest.h"

// The world the dictation self-test runs in on the desk, read from a small text file: a fake
// application focused with an empty text field, a microphone of its own, and a speech recording
// that the microphone hears once the dictation records. The file has one "key: value" a line;
// empty lines and lines starting with "#" are skipped:
//   app: notepad              the fake application ("notepad", "wordpad" or "browser")
//   text: Hello               what the field holds before (optional)
//   speech: dictation.wav     a mono 16 kHz WAV, relative to the scenario file
//   models: models            the recognition models the run takes instead of those shipped
//                             beside the program, relative to the scenario file (optional)
class DeskScenario : public SelfTestWorld {
 public:
  struct Description {
    QString App;
    QString Text;
    QString Speech;  // an absolute path
    QString Models;  // an absolute path, or empty
  };

  // Reads a scenario file. A missing file, an unknown key or application, or a missing "app" or
  // "speech" throws std::runtime_error naming the file and the fault.
  static Description Read(const QString& path);
  // "PELKO_DESK_SCENARIO" when set, else "SelfTest/dictation.scenario" beside the program; none
  // when that file does not exist.
  static std::optional<QString> DefaultPath();

  // Reads the recording (std::runtime_error when it is no 16 kHz WAV), launches the application
  // with its field focused, makes the scenario's microphone the default one and points the
  // installer at the scenario's models.
  explicit DeskScenario(const Description& description);

  int Speak() override;
  QString Landed() const override;

 private:
  std::vector<float> speech_;
  std::u16string microphone_;
  std::uint32_t field_ = 0;
};
