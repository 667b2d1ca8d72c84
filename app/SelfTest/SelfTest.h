#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class AppShell;

// What the dictation check may find around it: something to say into the microphone once the
// recording runs, and the text that landed where the dictation went.
class SelfTestWorld {
 public:
  virtual ~SelfTestWorld() = default;
  // Starts the speech and answers how long it lasts, in milliseconds.
  virtual int Speak() = 0;
  virtual QString Landed() const = 0;
  // The call hangs up: its application closes.
  virtual void HangUp() = 0;
  // An application that is no call plays the call's sound on the speakers, over and over, for at
  // least the given seconds.
  virtual void PlayOnSpeakers(int seconds) = 0;
  // What the microphone hears at each `Speak`, 16 kHz; empty when it hears nothing known.
  virtual std::vector<float> OwnPhrase() const = 0;
};

// The check of the running program started by "--self-test NAME": it drives the started shell as
// a user would, writes a Russian plain-text report and answers the process's exit code. Everything
// runs on the UI thread.
class SelfTest {
 public:
  // A check's name and whether it passed.
  using Check = std::pair<QString, bool>;
  static constexpr int LabelWidth = 20;

  SelfTest() = delete;

  // Remembers the test named after "--self-test" and the file named after "--out"; a switch
  // without a following argument is ignored.
  static void Configure(const QStringList& arguments);
  static const std::optional<QString>& TestName();
  static const std::optional<QString>& OutPath();
  // Opens the "--out" file for the run when one was named and is not open yet; answers the
  // sentence that says why it cannot be written, empty when it is open (or none was named).
  static QString OpenOut();

  // Runs the named test against the started shell and answers 0 (all passed), 1 (a check failed)
  // or 2 (no such test). With "--out" the report goes into that file; when the file cannot take
  // it, the standard error says so and the answer is 1.
  static int Run(const QString& name, AppShell& shell, SelfTestWorld* world = nullptr);
  static bool Knows(const QString& name);
  // The answer to an unknown name, given before anything of the program starts: the report says
  // which tests there are, and the answer is 2 (1 when the report cannot be written).
  static int RefuseUnknown(const QString& name);

  // The verdict block; answers 0 when every check passed, else 1.
  static int Show(const std::vector<Check>& checks);
  // Keeps the UI alive for `duration` (100-nanosecond units): window messages, Qt's pending jobs,
  // 20 ms sleeps.
  static void Pump(std::int64_t duration);
  // How long the meeting test records: "PELKO_SELFTEST_SECONDS" when it is an integer, else 25.
  static int RecordingSeconds();
  // The meeting test's summary part, run when "PELKO_SELFTEST_SUMMARY" is set: the recorded
  // meeting summarised with the local language model on the route's model, its facts written out.
  static std::vector<Check> Summarize(AppShell& shell, const QString& meetingId);

  // The "keyCode" of the object under `key` in a settings text; 0 when anything is missing.
  static int Code(const QString& settingsJson, const QString& key);
  // "код K, модификаторы M" of the object under `key`, each 0 when missing.
  static QString Combo(const QString& settingsJson, const QString& key);
  // The same of the plain dictation's default combination.
  static QString Combo(const AppShell& shell);

  // A report line, and a fact line: the label padded to `LabelWidth`, then the value.
  static void Write(const QString& line);
  static void Fact(const QString& label, const QString& value);

 private:
  // Runs `body` with the report open and closes it after.
  static int Reported(const std::function<int()>& body);
  static int Unknown(const QString& name);
  static int RunNamed(const QString& name, AppShell& shell, SelfTestWorld* world);
  static int RunDictation(AppShell& shell, SelfTestWorld* world);
  static int RunHotkey(AppShell& shell);
  static int RunMeeting(AppShell& shell, SelfTestWorld* world);
  // The meeting test's second part: the computer's whole output recorded, sounding throughout,
  // for longer than the end countdown.
  static std::vector<Check> RecordOutput(AppShell& shell, SelfTestWorld& world);
};
