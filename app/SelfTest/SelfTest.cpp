/*
 * Runs one named self-test and turns its checks into a text report and an exit code. Configure
 * puts the test name and report path into file-level variables; Run and RefuseUnknown then go
 * through Reported, which opens the report, runs the body and closes the report. In between, the
 * tests send their lines through Write to whichever stream is current, and Show adds the verdict.
 * The code is 0 when the checks passed, 1 when one failed or the report could not be opened or
 * written, and 2 for an unknown name.
 */
#include "SelfTest/SelfTest.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QLocale>
#include <QtCore/QThread>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "CommandLine/ReportFile.h"
#include "CommandLine/OwnFiles.h"
#include "Foundation/AppFolders.h"
#include "Shell/AppShell.h"
#include "Windows/MessagePump.h"

namespace {

using State = DictationSession::State;

// Pump counts in 100-nanosecond ticks while QElapsedTimer counts in milliseconds: 20 ms is 200'000
// ticks.
constexpr std::int64_t TicksPerMs = 10'000;
constexpr qint64 WarmUpLimitMs = 60'000;
constexpr qint64 FinishLimitMs = 60'000;
// A press that holds the interface thread this long counts as a freeze. The sanitizers' checks
// make every step about three times slower, so their build allows three times as long.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 FrozenFromMs = 1500;
#else
constexpr qint64 FrozenFromMs = 500;
#endif

std::optional<QString> testName;
std::optional<QString> outPath;
// The report's destination for the run: the "--out" file while it is open, or the standard output.
std::FILE* output = stdout;
// Null while no "--out" file is open; OpenOut and CloseOut change it together with the current
// stream.
std::FILE* outFile = nullptr;
// What made the first line of the report miss the "--out" file; 0 while every line reached it.
int outError = 0;

QString Ms(qint64 ms) { return QLocale::system().toString(ms) + QStringLiteral(" мс"); }

// The number under `field` of the object under `key`; 0 when the text, the key or the number is missing.
std::int64_t NumberUnder(const QString& settingsJson, const QString& key, const char* field) {
  // With exceptions off, text that does not parse gives a discarded value, which is no object, so
  // an empty store reads as 0 instead of throwing.
  const nlohmann::json settings = nlohmann::json::parse(settingsJson.toStdString(), nullptr, false);
  if (!settings.is_object()) return 0;
  const auto object = settings.find(key.toStdString());
  if (object == settings.end() || !object->is_object()) return 0;
  const auto number = object->find(field);
  // Only a JSON integer counts: 69 is taken, while 69.0 or "69" gives 0.
  if (number == object->end() || !number->is_number_integer()) return 0;
  return number->get<std::int64_t>();
}

QString ComboText(std::int64_t code, std::int64_t modifiers) {
  return QStringLiteral("код ") + QString::number(code) + QStringLiteral(", модификаторы ") + QString::number(modifiers);
}

// While the session is in `state`, and at most `limitMs` since `since` started, runs Qt's pending jobs.
void WaitWhile(const ShellDictation& dictation, State state, const QElapsedTimer& since, qint64 limitMs) {
  // Does not tell which condition ended the wait, so the caller reads the state again.
  while (dictation.State() == state && since.elapsed() < limitMs) {
    QCoreApplication::processEvents();
    QThread::msleep(20);
  }
}

// strerror answers in the C locale's 8-bit encoding, not necessarily UTF-8.
QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Goes to standard error because the report itself is what failed.
void Complain(const QString& sentence) { std::fprintf(stderr, "%s\n", sentence.toUtf8().constData()); }

// Closes the "--out" file and answers the sentence that says the report was lost, empty when every
// line of it reached the file.
QString CloseOut() {
  if (outFile == nullptr) return {};
  int error = outError;
  // fclose stands first so that the file is closed even when an earlier error is kept. It can fail
  // on its own while flushing, but its error counts only when no line failed before it.
  if (std::fclose(outFile) != 0 && error == 0) error = errno;
  // Both are reset so that a later Write goes to standard output and not to a closed file.
  outFile = nullptr;
  output = stdout;
  if (error == 0) return {};
  return QStringLiteral("pelkovox: the report could not be written to %1: %2.").arg(outPath.value_or(QString()), Reason(error));
}

}  // namespace

void SelfTest::Configure(const QStringList& arguments) {
  testName.reset();
  outPath.reset();
  // The bound leaves out a flag that comes last, since it has no value. When a flag is repeated,
  // its last value wins.
  for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == QLatin1String("--self-test")) testName = arguments[i + 1];
    if (arguments[i] == QLatin1String("--out")) outPath = arguments[i + 1];
  }
}

const std::optional<QString>& SelfTest::TestName() { return testName; }
const std::optional<QString>& SelfTest::OutPath() { return outPath; }

QString SelfTest::OpenOut() {
  // An empty answer means the run may go on, also when no "--out" was given or the file is already
  // open.
  if (!outPath || outFile != nullptr) return {};
  if (AppFolders::Holds(*outPath)) {
    return QStringLiteral("pelkovox: the report file %1 is in the program's data folder %2, whose files it could overwrite; "
                          "nothing was tested.").arg(*outPath, AppFolders::Root());
  }
  // This refusal and the one above come before OpenReportFile, so a refused path is not opened
  // here.
  if (const QString kept = OwnFiles::KeptElsewhere(*outPath); !kept.isEmpty()) {
    return QStringLiteral("pelkovox: the report file %1 is %2, which it would overwrite; nothing was tested.").arg(*outPath, kept);
  }
  int error = 0;
  outFile = OpenReportFile(*outPath, error);
  if (outFile == nullptr) {
    return QStringLiteral("pelkovox: the report file %1 cannot be written: %2; nothing was tested.").arg(*outPath, Reason(error));
  }
  output = outFile;
  outError = 0;
  return {};
}

void SelfTest::Write(const QString& line) {
  const QByteArray bytes = line.toUtf8() + '\n';
  // Flushing each line makes a full disk show at the line that hit it, and keeps the lines already
  // written if the program dies midway.
  const bool written = std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), output) ==
                           static_cast<std::size_t>(bytes.size()) &&
                       std::fflush(output) == 0;
  // Only the file's first failure is kept; failures of standard output are not recorded. EIO
  // stands in when errno is 0, because a stored 0 would mean success.
  if (!written && output == outFile && outError == 0) outError = errno != 0 ? errno : EIO;
}

// A label longer than LabelWidth is not cut; the value then follows it directly.
void SelfTest::Fact(const QString& label, const QString& value) { Write(label.leftJustified(LabelWidth) + value); }

int SelfTest::Show(const std::vector<Check>& checks) {
  Write(QStringLiteral("ИТОГ:"));
  // A failed check does not stop the loop, so the report names each one. An empty list counts as
  // passed.
  bool all = true;
  for (const auto& [name, passed] : checks) {
    Write(QStringLiteral("  ") + (passed ? QStringLiteral("показано  ") : QStringLiteral("НЕ показано  ")) + name);
    all = all && passed;
  }
  return all ? 0 : 1;
}

void SelfTest::Pump(std::int64_t duration) {
  QElapsedTimer since;
  since.start();
  // Time is checked between rounds, so the wait lasts at least the duration and may overrun by a
  // round. For 9'000'000 ticks the loop ends once 900 ms have elapsed.
  while (since.elapsed() * TicksPerMs < duration) {
    MessagePump::PumpOnce();
    QCoreApplication::processEvents();
    QThread::msleep(20);
  }
}

// 0 stands for no recorded key, so a missing store or role cannot match a real key code.
int SelfTest::Code(const QString& settingsJson, const QString& key) {
  return static_cast<int>(NumberUnder(settingsJson, key, "keyCode"));
}

QString SelfTest::Combo(const QString& settingsJson, const QString& key) {
  return ComboText(NumberUnder(settingsJson, key, "keyCode"), NumberUnder(settingsJson, key, "modifiers"));
}

QString SelfTest::Combo(const AppShell& shell) {
  const KeyCombo combo = shell.DefaultCombo(QStringLiteral("plainDictation"));
  return ComboText(combo.KeyCode.value_or(0), combo.Modifiers);
}

int SelfTest::Run(const QString& name, AppShell& shell, SelfTestWorld* world) {
  return Reported([&] { return RunNamed(name, shell, world); });
}

// These names must stay in step with RunNamed's branches and the list in Unknown's sentence.
bool SelfTest::Knows(const QString& name) {
  return name == QLatin1String("dictation") || name == QLatin1String("hotkey") || name == QLatin1String("meeting");
}

int SelfTest::RefuseUnknown(const QString& name) {
  // Passing through Reported puts the refusal into the "--out" file too, when one was given.
  return Reported([&] { return Unknown(name); });
}

int SelfTest::Unknown(const QString& name) {
  // The command line's own words, like its other refusals; the reports themselves are Russian.
  Write(QStringLiteral("pelkovox: unknown self-test \"%1\"; known: dictation, hotkey, meeting.").arg(name));
  return 2;
}

int SelfTest::Reported(const std::function<int()>& body) {
  // The body does not run when its report has nowhere to go.
  if (const QString failure = OpenOut(); !failure.isEmpty()) {
    Complain(failure);
    return 1;
  }
  const int code = body();
  // A lost report turns even a passed run into 1.
  if (const QString failure = CloseOut(); !failure.isEmpty()) {
    Complain(failure);
    return 1;
  }
  return code;
}

int SelfTest::RunNamed(const QString& name, AppShell& shell, SelfTestWorld* world) {
  if (name == QLatin1String("dictation")) return RunDictation(shell, world);
  if (name == QLatin1String("hotkey")) return RunHotkey(shell);
  if (name == QLatin1String("meeting")) return RunMeeting(shell, world);
  return Unknown(name);
}

int SelfTest::RunDictation(AppShell& shell, SelfTestWorld* world) {
  const ShellDictation& dictation = shell.Dictation();
  const QString plain = QStringLiteral("plainDictation");
  Write(QStringLiteral("=== Самопроверка надиктовки ==="));
  const QString subtitles = shell.RegisteredShortcut(QStringLiteral("startStop"));
  Fact(QStringLiteral("сочетание субтитров"), subtitles.isEmpty() ? QStringLiteral("НЕ ВСТАЛО") : subtitles);
  Fact(QStringLiteral("какое просили"), Combo(shell));
  // The press below goes through the shell's action, so the key itself is checked on its own.
  const QString key = shell.RegisteredShortcut(plain);
  Fact(QStringLiteral("клавиша надиктовки"), key.isEmpty() ? QStringLiteral("НЕ ВСТАЛО") : key);
  Fact(QStringLiteral("состояние до"), DictationSession::NameOf(dictation.State()));

  // Started before the press and used again for the warm-up, so the warm-up figure includes the
  // dispatch time.
  QElapsedTimer since;
  since.start();
  shell.OnAction(plain);
  // Read before anything else runs, so it measures only how long OnAction held this thread.
  const qint64 dispatchMs = since.elapsed();
  Fact(QStringLiteral("после нажатия"), DictationSession::NameOf(dictation.State()));
  Fact(QStringLiteral("диспетчер вернул за"), Ms(dispatchMs));
  Fact(QStringLiteral("последнее действие"), shell.LastAction());

  WaitWhile(dictation, State::WarmingUp, since, WarmUpLimitMs);
  Fact(QStringLiteral("разогрев занял"), Ms(since.elapsed()));
  // The wait also ends on a failure or at the time limit; only a session that is really recording
  // gets the second press, which stops it.
  const bool recording = dictation.State() == State::Recording;
  if (recording) {
    // Somebody speaks while the key is held, when the world has somebody.
    if (world != nullptr) Pump(world->Speak() * TicksPerMs);
    shell.OnAction(plain);
    Fact(QStringLiteral("после остановки"), DictationSession::NameOf(dictation.State()));
  }
  const QString failure = dictation.Failure();
  Fact(QStringLiteral("беда"), failure.isEmpty() ? QStringLiteral("нет") : failure);
  Write(QString());

  // A failure also proves that the press arrived, so the first check can pass while the one for
  // the start fails. The freeze limit is strict: with a limit of 500 ms, a dispatch of exactly 500
  // fails.
  const int code = Show({
      {QStringLiteral("нажатие дошло до надиктовки"), recording || !failure.isEmpty()},
      {QStringLiteral("клавиша надиктовки зарегистрирована"), !key.isEmpty()},
      {QStringLiteral("сочетание субтитров зарегистрировано"), !subtitles.isEmpty()},
      {QStringLiteral("надиктовка началась"), recording},
      {QStringLiteral("нажатие не заморозило приложение"), dispatchMs < FrozenFromMs},
  });
  // The verdict is already settled here: the wait for Idle and the landed text only add a line to
  // the report and do not change the code.
  if (world != nullptr) {
    QElapsedTimer finishing;
    finishing.start();
    while (dictation.State() != State::Idle && finishing.elapsed() < FinishLimitMs) Pump(20 * TicksPerMs);
    Fact(QStringLiteral("в блокноте"), world->Landed());
  }
  return code;
}
