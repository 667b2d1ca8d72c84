/*
 * Turns a scenario file into a simulated desk and plays its recordings there. Read checks the
 * text, and the constructor loads the sound and sets up the application, field, microphone and any
 * call. Speak then plays the recordings, and Landed reads what the field holds. Each step makes
 * its own desk::Driver, so the ids kept in the members are what links one step to the next.
 */
#include "SelfTest/DeskScenario.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <stdexcept>

#include "Foundation/ProgramFolder.h"
#include "Speech/RecognitionModelInstaller.h"
#include "Speech/WaveFile.h"
#include "Windows/Win32/Desk/Driver.h"

namespace {

// Samples a second. Recording refuses other rates, and the lengths below are worked out with it.
constexpr std::int32_t MicrophoneRate = 16000;

[[noreturn]] void Refuse(const QString& path, const QString& fault) {
  throw std::runtime_error((QStringLiteral("сценарий ") + path + QStringLiteral(": ") + fault).toStdString());
}

std::u16string Wide(const QString& text) { return text.toStdU16String(); }

desk::App Launch(desk::Driver& driver, const QString& app) {
  if (app == QLatin1String("notepad")) return driver.Notepad();
  if (app == QLatin1String("wordpad")) return driver.WordPad();
  // Read lets through just three names, so what remains here is the browser.
  return driver.Browser();
}

}  // namespace

DeskScenario::Description DeskScenario::Read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) Refuse(path, QStringLiteral("не открылся"));
  Description scenario;
  for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    // Trimming also removes the carriage return of Windows line ends.
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    // The first colon divides the line, so a value may hold more: "text: at 10:30" gives "at
    // 10:30". When a key is repeated, its last line counts.
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0) Refuse(path, QStringLiteral("строка без двоеточия «") + line + QStringLiteral("»"));
    const QString key = line.left(colon).trimmed();
    const QString value = line.mid(colon + 1).trimmed();
    if (key == QLatin1String("app")) {
      if (value != QLatin1String("notepad") && value != QLatin1String("wordpad") && value != QLatin1String("browser")) {
        Refuse(path, QStringLiteral("неизвестное приложение «") + value + QStringLiteral("»"));
      }
      scenario.App = value;
    } else if (key == QLatin1String("text")) {
      scenario.Text = value;
    } else if (key == QLatin1String("speech")) {
      // Resolved against the scenario's folder, not the working directory; a path that is already
      // absolute stays as it is.
      scenario.Speech = QFileInfo(path).dir().absoluteFilePath(value);
    } else if (key == QLatin1String("call")) {
      scenario.Call = QFileInfo(path).dir().absoluteFilePath(value);
    } else if (key == QLatin1String("models")) {
      scenario.Models = QFileInfo(path).dir().absoluteFilePath(value);
    } else {
      Refuse(path, QStringLiteral("неизвестный ключ «") + key + QStringLiteral("»"));
    }
  }
  if (scenario.App.isEmpty()) Refuse(path, QStringLiteral("нет строки «app»"));
  if (scenario.Speech.isEmpty()) Refuse(path, QStringLiteral("нет строки «speech»"));
  return scenario;
}

std::optional<QString> DeskScenario::DefaultPath(const QString& test) {
  const QString path = qEnvironmentVariableIsSet("PELKO_DESK_SCENARIO")
                           ? qEnvironmentVariable("PELKO_DESK_SCENARIO")
                           : ProgramFolder() + QStringLiteral("/SelfTest/") + test + QStringLiteral(".scenario");
  // Applies to the environment variable as well: when it names a missing file the result is none,
  // with no return to the default path.
  if (!QFileInfo::exists(path)) return std::nullopt;
  return path;
}

std::vector<float> DeskScenario::Recording(const QString& path) {
  WaveFile::Audio recording;
  try {
    recording = WaveFile::Read(path);
  } catch (const std::exception& failure) {
    Refuse(path, QString::fromUtf8(failure.what()));
  }
  if (recording.SampleRate != MicrophoneRate) Refuse(path, QStringLiteral("запись не 16 кГц"));
  // Samples is a member, which a plain return would copy; the move avoids that.
  return std::move(recording.Samples);
}

DeskScenario::DeskScenario(const Description& description) {
  // The recordings are loaded before the desk is touched, so an unusable file throws with nothing
  // launched.
  speech_ = Recording(description.Speech);
  if (!description.Call.isEmpty()) call_ = Recording(description.Call);

  desk::Driver driver;
  const desk::App app = Launch(driver, description.App);
  desk::FieldSpec field;
  field.text = Wide(description.Text);
  field_ = driver.AddField(app.window, field);
  microphone_ = driver.AddMicrophone(u"Микрофон сценария");
  driver.SetDefault(microphone_);
  if (!description.Call.isEmpty()) {
    speakers_ = driver.AddSpeakers(u"Динамики сценария");
    driver.SetDefault(speakers_);
    const desk::App caller = driver.LaunchApp({.image = u"C:\\Zoom\\Zoom.exe", .title = u"Zoom Meeting"});
    caller_ = caller.pid;
    callerThread_ = caller.tid;
    driver.PlayFromApp(caller_, speakers_);
    // The call application was launched last, so the focus is set back on the window with the text
    // field.
    driver.Focus(app.window);
  }
  if (!description.Models.isEmpty()) RecognitionModelInstaller::ShipModelsFrom(description.Models);
}

int DeskScenario::Speak() {
  desk::Driver driver;
  driver.Speak(microphone_, speech_);
  if (!call_.empty()) driver.PlayFromApp(caller_, speakers_, call_);
  // The length of the longer sound in milliseconds. Multiplying first keeps fractions of a second:
  // 8000 samples give 500, where dividing first would give 0.
  return static_cast<int>(std::max(speech_.size(), call_.size()) * 1000 / MicrophoneRate);
}

void DeskScenario::HangUp() {
  // Zero means no call, or one already ended, so a second call does nothing.
  if (caller_ == 0) return;
  desk::Driver driver;
  driver.StopApp(caller_);
  driver.CloseApp(desk::App{.pid = caller_, .tid = callerThread_});
  caller_ = 0;
}

void DeskScenario::PlayOnSpeakers(int seconds) {
  // Without a call recording there are no scenario speakers and nothing to play.
  if (call_.empty()) return;
  // Whole copies are added until the time is covered: a call of 5 seconds asked to fill 12 is
  // repeated three times and lasts 15.
  std::vector<float> sound;
  while (sound.size() < static_cast<std::size_t>(seconds) * MicrophoneRate) sound.insert(sound.end(), call_.begin(), call_.end());
  desk::Driver driver;
  // A player of its own makes the sound, so this works after HangUp too.
  const std::uint32_t player = driver.LaunchApp({.image = u"C:\\Player\\Player.exe", .title = u"Player"}).pid;
  driver.PlayFromApp(player, speakers_, std::move(sound));
}

QString DeskScenario::Landed() const { return QString::fromStdU16String(desk::Driver().FieldText(field_)); }
