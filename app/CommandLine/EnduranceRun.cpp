/*
 * Parses the switches of an endurance run, holds its settings and writes its report. Refusal
 * judges the arguments without touching any state; Configure stores them in file-wide variables,
 * opens the report file and checks the snapshot name, but does not repeat Refusal's checks. Report
 * lines all pass through Write, which remembers the first failure, and CloseReport turns that, or
 * else the first lost snapshot, into a message. The shared variables have no lock, so the calls
 * belong on one thread.
 */
#include "CommandLine/EnduranceRun.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QThread>
#include <QtGui/QWindow>

#include <nlohmann/json.hpp>

#include <malloc.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "CommandLine/OwnFiles.h"
#include "CommandLine/ReportFile.h"
#include "Foundation/AppFolders.h"
#include "Foundation/InterfaceLanguageRules.h"
#include "Foundation/Stores/HoverSettingsStore.h"
#include "Foundation/Stores/StoreFile.h"
#include "Speech/FailureTypeName.h"
#include "Windows/MessagePump.h"

namespace {

// Switches whose next argument is their value. Read does not store them all: those such as
// `--action` are fetched by name through Value.
const QStringList& EnduranceValueSwitches() {
  static const QStringList switches = {
      QStringLiteral("--soak"),  QStringLiteral("--hours"),  QStringLiteral("--every"),   QStringLiteral("--hold"),
      QStringLiteral("--settle"), QStringLiteral("--shot"),  QStringLiteral("--out"),     QStringLiteral("--lang"),
      QStringLiteral("--live"),  QStringLiteral("--steps"),  QStringLiteral("--refine"),  QStringLiteral("--style"),
      QStringLiteral("--frames"), QStringLiteral("--gap"),   QStringLiteral("--first"),   QStringLiteral("--text"),
      QStringLiteral("--from"),  QStringLiteral("--to"),     QStringLiteral("--section"), QStringLiteral("--tab"),
      QStringLiteral("--action")};
  return switches;
}

// Switches that stand alone. Read records only flags found in this list, so a new flag has to be
// added here before Flags can contain it.
const QStringList& EnduranceFlags() {
  static const QStringList flags = {
      QStringLiteral("--surfaces"), QStringLiteral("--fps"),         QStringLiteral("--bare"),
      QStringLiteral("--second"),   QStringLiteral("--gc"),          QStringLiteral("--matrix"),
      QStringLiteral("--menu"),     QStringLiteral("--hud"),         QStringLiteral("--settings"),
      QStringLiteral("--settings-tour"), QStringLiteral("--hover"),  QStringLiteral("--history"),
      QStringLiteral("--prompt"),   QStringLiteral("--subtitles"),   QStringLiteral("--secretary"),
      QStringLiteral("--meeting"),  QStringLiteral("--login"),       QStringLiteral("--summary-progress"),
      QStringLiteral("--ask-model"), QStringLiteral("--summarize"),  QStringLiteral("--keys"),
      QStringLiteral("--clean"),    QStringLiteral("--pin"),         QStringLiteral("--ptt"),
      QStringLiteral("--translated")};
  return flags;
}

// The argument right after the switch's first occurrence; none when it is the last one.
std::optional<QString> EnduranceValue(const QStringList& arguments, const QString& name) {
  // The next argument is taken as it stands, even when it is a switch itself: `--out --lang` gives
  // `--lang` as the value.
  const qsizetype at = arguments.indexOf(name);
  if (at < 0 || at + 1 >= arguments.size()) return std::nullopt;
  return arguments[at + 1];
}

// Absent and unreadable both come back as none, so a caller cannot tell them apart; OutOfRange
// goes back to the text for that reason. Digits are read by the system locale's rules.
std::optional<int> EnduranceInteger(const QStringList& arguments, const QString& name) {
  const std::optional<QString> text = EnduranceValue(arguments, name);
  if (!text) return std::nullopt;
  bool ok = false;
  const int value = QLocale::system().toInt(text->trimmed(), &ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

// Follows the system locale too: where the decimal sign is a comma, "1,5" reads as 1.5.
std::optional<double> EnduranceNumber(const QStringList& arguments, const QString& name) {
  const std::optional<QString> text = EnduranceValue(arguments, name);
  if (!text) return std::nullopt;
  bool ok = false;
  const double value = QLocale::system().toDouble(text->trimmed(), &ok);
  return ok ? std::optional<double>(value) : std::nullopt;
}

// The text read by the number rule, an overflow as an infinity; none for a text that is no number.
std::optional<double> AsNumber(const QString& text) {
  bool ok = false;
  const double value = QLocale::system().toDouble(text.trimmed(), &ok);
  // Keeping the infinity lets a text like 1e999 fail the upper bound as a number instead of
  // passing for no number.
  return ok || std::isinf(value) ? std::optional<double>(value) : std::nullopt;
}

// The text as its switch reads it: a count as a whole number, a number too large for a count as
// itself (so that it is out of range); none for what the switch cannot read at all.
std::optional<double> AsSwitchValue(const QString& text, bool whole) {
  // For a count, "12" gives 12. "3000000000" does not fit an int but is above INT_MAX, so it is
  // returned and fails the range check. "2.5" fits neither case and gives none.
  const std::optional<double> number = AsNumber(text);
  if (!whole || !number) return number;
  bool ok = false;
  const int count = QLocale::system().toInt(text.trimmed(), &ok);
  if (ok) return count;
  return *number > INT_MAX ? number : std::nullopt;
}

// The switches that take a number and the most each takes; none takes a value below 0, and those
// that turn a run on only above 0 take nothing less. A time stops at 24 days, a little below the
// longest a timer waits. A count takes whole numbers only.
struct NumberRange {
  const char* Name;
  // Inclusive, and printed without decimals in the refusal, so a fractional limit would be shown
  // rounded.
  double Most;
  const char* Unit;
  // Shuts out 0 itself: `--hold 0` is refused while `--live 0` is accepted.
  bool AboveZero = false;
  // Has to agree with Read: true for switches read by EnduranceInteger, false for those read by
  // EnduranceNumber.
  bool Whole = false;
};
// 2,073,600 seconds, or 2,073,600,000 milliseconds, which still fits a 32-bit int (2,147,483,647).
constexpr double kLongestSeconds = 24.0 * 24 * 3600;
// The limits on times are the same 24 days in each switch's own unit: 576 hours, 34,560 minutes.
// OutOfRange reports the first bad switch in the order of this table, not of the command line.
constexpr NumberRange kNumberRanges[] = {
    {"--soak", INT_MAX, "show-and-hide cycles", true, true}, {"--settle", INT_MAX, "milliseconds", false, true},
    {"--steps", INT_MAX, "steps", false, true},               {"--frames", INT_MAX, "frames", false, true},
    {"--hold", kLongestSeconds, "seconds", true},       {"--live", kLongestSeconds, "seconds"},
    {"--gap", kLongestSeconds, "seconds"},              {"--first", kLongestSeconds, "seconds"},
    {"--hours", kLongestSeconds / 3600, "hours", true}, {"--every", kLongestSeconds / 60, "minutes"},
};

EnduranceRun::Switches enduranceSwitches;
// The raw arguments, kept so that Value can find switches that have no field in Switches.
QStringList enduranceArguments;
int enduranceExitCode = 0;
// Restarted by Configure, which makes that call the zero point of the times Mark prints.
QElapsedTimer enduranceClock;
// Either stdout or a file owned here. Only a stream other than stdout may be closed, which is what
// the comparisons with stdout guard.
std::FILE* enduranceOutput = stdout;
// What made the first line of the report miss its place; 0 while every line reached it.
int enduranceLost = 0;
// Why the first snapshot of the run that could not be written was lost; empty while none was.
QString enduranceLostSnapshot;
// Where the hover settings file was set aside as broken at the run's start; none when it was not.
std::optional<QString> enduranceHoverSetAside;

// Kilobytes of the process's private pages.
long long PrivateKilobytes() {
  // Adds up the kernel's lines that begin with `Private_`: 120 kB clean and 4000 kB dirty give
  // 4120. simplified() collapses the padding so that the number is always the second part. If the
  // file cannot be opened the result is 0.
  QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
  if (!rollup.open(QIODevice::ReadOnly)) return 0;
  long long total = 0;
  for (const QByteArray& line : rollup.readAll().split('\n')) {
    if (!line.startsWith("Private_")) continue;
    const QList<QByteArray> parts = line.simplified().split(' ');
    if (parts.size() >= 2) total += parts[1].toLongLong();
  }
  return total;
}

long long OpenHandles() {
  // Each entry is a link to what the descriptor refers to. QDir::System is needed to list those
  // that lead to no ordinary file, such as sockets and pipes.
  return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
}

// How to delete what the live checks kept, in the order they were kept.
std::vector<std::function<void()>>& KeptReleases() {
  static std::vector<std::function<void()>> releases;
  return releases;
}

QString BuildTime() {
  try {
    // The build time is the program file's modification time, so anything that changes that time
    // changes the report as well.
    const QString program = QCoreApplication::applicationFilePath();
    if (program.isEmpty() || !QFileInfo::exists(program)) return QStringLiteral("неизвестно (сборка без файла)");
    return QFileInfo(program).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  } catch (const std::exception& failure) {
    return QStringLiteral("не узнать: ") + FailureTypeName(failure);
  }
}

}  // namespace

// Decides whether the arguments ask for a run at all; the other switches only tune one. Settle and
// Live count by being present, so `--settle 0` turns a run on, while Soak, Hours and Hold need a
// value above 0.
bool EnduranceRun::Switches::On() const {
  return Soak > 0 || Hours > 0 || Hold > 0 || Settle.has_value() || Live.has_value() || Surfaces;
}

bool EnduranceRun::Knows(const QString& argument) {
  return TakesValue(argument) || EnduranceFlags().contains(argument);
}

bool EnduranceRun::TakesValue(const QString& argument) { return EnduranceValueSwitches().contains(argument); }

QString EnduranceRun::OutOfRange(const QStringList& arguments) {
  for (const NumberRange& range : kNumberRanges) {
    const QString name = QString::fromLatin1(range.Name);
    const std::optional<QString> text = EnduranceValue(arguments, name);
    if (!text) continue;
    // A value the switch cannot read would otherwise count as absent and start the tray program.
    const std::optional<double> value = AsSwitchValue(*text, range.Whole);
    // Passing takes a readable value within both bounds. A NaN fails every comparison and is
    // refused along with the rest.
    if (value && (range.AboveZero ? *value > 0 : *value >= 0) && *value <= range.Most) continue;
    const QString least = range.AboveZero ? QStringLiteral("more than 0 and at most") : QStringLiteral("0 to");
    // `--hours 600` is answered with "more than 0 and at most 576 hours". The texts go through a
    // single arg() call, so a percent sign in the user's value is not taken for a place marker.
    return QStringLiteral("pelkovox: %1 %2 is out of range: it takes %3 %4 %5; nothing was run.")
        .arg(name, *text, least, QString::number(range.Most, 'f', 0), QString::fromLatin1(range.Unit));
  }
  return {};
}

QString EnduranceRun::Refusal(const QStringList& arguments) {
  // Ranges come first, before asking whether a run is on: a value that cannot be read would make
  // On() false and skip the refusal.
  if (const QString refused = OutOfRange(arguments); !refused.isEmpty()) return refused;
  const Switches read = Read(arguments);
  if (!read.On()) return {};
  // The language names the windows' string files: only one whose texts ship.
  const QStringList languages = InterfaceLanguageRules::Offered();
  // An absent `--lang` arrives here as `ru` and is checked like a given one.
  if (!languages.contains(read.Lang)) {
    return QStringLiteral("pelkovox: --lang %1 is no interface language (%2); nothing was run.")
        .arg(read.Lang, languages.join(QStringLiteral(", ")));
  }
  // The cycles, the stay-alive run and the settle time draw nothing to take a snapshot of.
  if (read.Shot && read.Hold <= 0 && !read.Surfaces && !read.Live.has_value()) {
    return QStringLiteral("pelkovox: --shot is taken by --hold, --surfaces and --live only; nothing was run.");
  }
  return {};
}

// Changes no state. Unreadable values fall back to the defaults just as absent ones do, so only
// arguments that passed OutOfRange make a default mean "not given".
EnduranceRun::Switches EnduranceRun::Read(const QStringList& arguments) {
  Switches read;
  read.Soak = EnduranceInteger(arguments, QStringLiteral("--soak")).value_or(0);
  read.Hours = EnduranceNumber(arguments, QStringLiteral("--hours")).value_or(0);
  read.Every = EnduranceNumber(arguments, QStringLiteral("--every")).value_or(15);
  read.Hold = EnduranceNumber(arguments, QStringLiteral("--hold")).value_or(0);
  // Left optional, because 0 is a valid settle time and must stay distinct from no switch.
  read.Settle = EnduranceInteger(arguments, QStringLiteral("--settle"));
  read.Shot = EnduranceValue(arguments, QStringLiteral("--shot"));
  read.Out = EnduranceValue(arguments, QStringLiteral("--out"));
  read.Lang = EnduranceValue(arguments, QStringLiteral("--lang")).value_or(QStringLiteral("ru"));
  read.Surfaces = arguments.contains(QStringLiteral("--surfaces"));
  read.Live = EnduranceNumber(arguments, QStringLiteral("--live"));
  read.Refine = EnduranceValue(arguments, QStringLiteral("--refine"));
  read.Style = EnduranceValue(arguments, QStringLiteral("--style"));
  read.Steps = EnduranceInteger(arguments, QStringLiteral("--steps")).value_or(0);
  read.Frames = EnduranceInteger(arguments, QStringLiteral("--frames")).value_or(12);
  read.Gap = EnduranceNumber(arguments, QStringLiteral("--gap")).value_or(1.5);
  read.First = EnduranceNumber(arguments, QStringLiteral("--first"));
  // Flags come out in the order of the list, each once, however often or in whatever order they
  // were typed.
  for (const QString& flag : EnduranceFlags()) {
    if (arguments.contains(flag)) read.Flags.append(flag);
  }
  return read;
}

// Returns an empty text on success and otherwise the reason for refusing. The earlier run's
// results are cleared first; without a run switched on, the settings are stored but no file is
// opened or checked.
QString EnduranceRun::Configure(const QStringList& arguments) {
  enduranceSwitches = Read(arguments);
  enduranceArguments = arguments;
  enduranceExitCode = 0;
  enduranceLost = 0;
  enduranceLostSnapshot.clear();
  enduranceHoverSetAside.reset();
  enduranceClock.start();
  if (!enduranceSwitches.On()) return {};
  if (enduranceSwitches.Out) {
    if (const QString refused = RouteReport(*enduranceSwitches.Out); !refused.isEmpty()) return refused;
  }
  if (enduranceSwitches.Shot) {
    // By now the report file may be open already; after a refusal here it stays open until
    // CloseReport.
    if (const QString refused = CheckShots(*enduranceSwitches.Shot); !refused.isEmpty()) return refused;
  }
  // Comes after both refusals, so a run refused here has not yet touched the hover settings file,
  // which loading may set aside.
  ReadHoverSettingsFirst();
  return {};
}

QString EnduranceRun::RouteReport(const QString& out) {
  // This test and the next come before the file is opened, since opening it for the report is what
  // could cost the old contents.
  if (AppFolders::Holds(out)) {
    return QStringLiteral("pelkovox: the report file %1 is in the program's data folder %2, whose files it could overwrite; "
                          "nothing was run.").arg(out, AppFolders::Root());
  }
  if (const QString kept = OwnFiles::KeptElsewhere(out); !kept.isEmpty()) {
    return QStringLiteral("pelkovox: the report file %1 is %2, which it would overwrite; nothing was run.").arg(out, kept);
  }
  int error = 0;
  std::FILE* file = OpenReportFile(out, error);
  if (file == nullptr) {
    return QStringLiteral("pelkovox: the report file %1 cannot be written: %2; nothing was run.")
        .arg(out, QString::fromLocal8Bit(std::strerror(error)));
  }
  // A file from an earlier call is closed only once the new one is open, so a failed open leaves
  // the output where it was.
  if (enduranceOutput != stdout) std::fclose(enduranceOutput);
  enduranceOutput = file;
  return {};
}

// Judges the name only and creates nothing.
QString EnduranceRun::CheckShots(const QString& shot) {
  if (AppFolders::Holds(shot)) {
    return QStringLiteral("pelkovox: the snapshots %1 would go into the program's data folder %2, whose files they could "
                          "overwrite; nothing was run.").arg(shot, AppFolders::Root());
  }
  if (const QString kept = OwnFiles::KeptElsewhere(shot); !kept.isEmpty()) {
    return QStringLiteral("pelkovox: the snapshot %1 is %2, which it would overwrite; nothing was run.").arg(shot, kept);
  }
  // The snapshots are the named file and files beside it whose names begin with it: a name that is
  // there as something else than a file (a folder, a device) names no snapshot.
  const QFileInfo named(shot);
  // A name that does not exist yet is accepted; the refusal is for one that is taken by something
  // else.
  if (named.exists() && !named.isFile()) {
    return QStringLiteral("pelkovox: the snapshot %1 is there and is no file; nothing was run.").arg(shot);
  }
  return {};
}

void EnduranceRun::SnapshotLost(const QString& why) {
  // Only the first reason is kept. An empty one would leave the place free for the next.
  if (enduranceLostSnapshot.isEmpty()) enduranceLostSnapshot = why;
}

void EnduranceRun::ReadHoverSettingsFirst() {
  // The shell's start reads the hover settings through stores of its own before the run does, and
  // only the store that met a broken file knows where it set it aside: the run reads it first.
  HoverSettingsStore first;
  try {
    first.Load();
  } catch (const StoreException&) {
    // A file that cannot be read fails the run when the run reads it.
  }
  // Asked after a failed load as well, since the catch above lets execution go on to here.
  enduranceHoverSetAside = first.SetAsideBrokenFile();
}

const std::optional<QString>& EnduranceRun::HoverSetAside() { return enduranceHoverSetAside; }

QString EnduranceRun::CloseReport() {
  // Taking the error and resetting it in one step means a second call does not report the same
  // loss again.
  int error = std::exchange(enduranceLost, 0);
  if (enduranceOutput != stdout) {
    // Closing can itself fail to write, so its errno counts too, but only when no line was lost
    // earlier.
    if (std::fclose(enduranceOutput) != 0 && error == 0) error = errno;
    // Points the output back at a valid stream, so a line written after the close goes to stdout
    // and not to a closed file.
    enduranceOutput = stdout;
  }
  const QString snapshot = std::exchange(enduranceLostSnapshot, QString());
  if (error == 0) {
    // A lost snapshot is reported only when the report itself came through; otherwise the report's
    // error takes its place.
    return snapshot.isEmpty() ? QString() : QStringLiteral("pelkovox: a snapshot could not be written: %1.").arg(snapshot);
  }
  const QString place = enduranceSwitches.Out.value_or(QStringLiteral("the standard output"));
  return QStringLiteral("pelkovox: the report could not be written to %1: %2.").arg(place, QString::fromLocal8Bit(std::strerror(error)));
}

const EnduranceRun::Switches& EnduranceRun::Settings() { return enduranceSwitches; }

std::optional<QString> EnduranceRun::Value(const QString& name) { return EnduranceValue(enduranceArguments, name); }

int EnduranceRun::ExitCode() { return enduranceExitCode; }

void EnduranceRun::RecordExitCode(int code) { enduranceExitCode = code; }

std::optional<std::chrono::milliseconds> EnduranceRun::LiveShowAfter() {
  if (!enduranceSwitches.Live) return std::nullopt;
  // Seconds to whole milliseconds: 2.5 gives 2500. `--live 0` gives 0 ms, which is not the same as
  // none.
  return std::chrono::milliseconds(static_cast<long long>(*enduranceSwitches.Live * 1000));
}

void EnduranceRun::Keep(std::function<void()> release) {
  // The static makes the connection once, on the first call, however many releases are kept. The
  // application object must exist by then, as it is both the sender and the context.
  static const QMetaObject::Connection quitting = QObject::connect(
      QCoreApplication::instance(), &QCoreApplication::aboutToQuit, QCoreApplication::instance(), &EnduranceRun::ReleaseKept);
  KeptReleases().push_back(std::move(release));
}

void EnduranceRun::ReleaseKept() {
  // The list is emptied before anything runs: a release that calls Keep adds to a new list and
  // does not disturb this loop, and a second call does not repeat the releases.
  std::vector<std::function<void()>> releases = std::exchange(KeptReleases(), {});
  // Last kept, first released: A, B, C are released as C, B, A, so something that depends on an
  // earlier item goes before it.
  for (auto release = releases.rbegin(); release != releases.rend(); ++release) (*release)();
}

// Flushes after each line, so what was reported so far has left the program's buffer even if the
// run ends abruptly. A partial write counts as a lost line.
void EnduranceRun::Write(const QString& line) {
  const QByteArray bytes = line.toUtf8() + '\n';
  // Cleared so that a code left by some earlier call is not taken for the cause of this failure.
  errno = 0;
  const bool written = std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), enduranceOutput) ==
                           static_cast<std::size_t>(bytes.size()) &&
                       std::fflush(enduranceOutput) == 0;
  // Later failures do not replace the first. EIO fills in when no errno was set, because 0 means
  // that nothing was lost.
  if (!written && enduranceLost == 0) enduranceLost = errno != 0 ? errno : EIO;
}

void EnduranceRun::Mark(const QString& text) {
  // Outside a run this prints nothing, so a call may sit in code that ordinary starts pass through
  // too.
  if (!On()) return;
  Line(QStringLiteral("⏱ ") + text, QString::number(enduranceClock.elapsed()) + QStringLiteral(" мс от старта"));
}

void EnduranceRun::Head(const QString& title) {
  Write(QString());
  Write(QStringLiteral("=== ") + title + QStringLiteral(" ==="));
  // Repeats the build time under each heading, so a section copied out of the report still tells
  // which build it came from.
  Line(QStringLiteral("собрано в"), BuildTime());
}

QString EnduranceRun::Labelled(const QString& label, const QString& value) {
  // Shorter labels are padded so that the values line up. A label longer than LabelWidth is not
  // cut; its value simply moves right.
  return QStringLiteral("  ") + label.leftJustified(LabelWidth, u' ') + u' ' + value;
}

void EnduranceRun::Line(const QString& label, const QString& value) { Write(Labelled(label, value)); }

// Hand text over as a QString: a bare character literal converts to bool before it converts to
// QString, and would print True.
void EnduranceRun::Line(const QString& label, bool value) {
  Line(label, value ? QStringLiteral("True") : QStringLiteral("False"));
}

// Other integer types need a cast to long long at the call, because for them this overload and the
// bool one are equally good matches.
void EnduranceRun::Line(const QString& label, long long value) { Line(label, QString::number(value)); }

void EnduranceRun::Note(const QString& text) { Write(QStringLiteral("  ") + text); }

// In device-independent pixels, without the frame: on a screen scaled 1.5 times, 400×200 covers
// 600×300 real pixels.
QString EnduranceRun::Size(const QWindow& window) {
  return QString::number(window.width()) + QStringLiteral("×") + QString::number(window.height());
}

QString EnduranceRun::Failure(const std::exception& failure) {
  return FailureTypeName(failure) + QStringLiteral(": ") + QString::fromUtf8(failure.what());
}

QString EnduranceRun::Memory() {
  // The first figure is what malloc currently has handed out, in whole kilobytes: 2,500,000 bytes
  // read as 2441.
  const long long heap = static_cast<long long>(mallinfo2().uordblks) / 1024;
  return QStringLiteral("управляемая %1 КБ, приватная %2 КБ, дескрипторов %3")
      .arg(heap)
      .arg(PrivateKilobytes())
      .arg(OpenHandles());
}

// Blocks the caller for at least 25 ms a round, so 40 rounds take a second or more. Event handlers
// run inside the call and may change or destroy what the caller holds. Zero or fewer rounds do
// nothing.
void EnduranceRun::Settle(int rounds) {
  for (int round = 0; round < rounds; ++round) {
    MessagePump::PumpOnce();
    QCoreApplication::processEvents();
    QThread::msleep(25);
  }
}

// Shares only its name with the overload above: it reads a number out of JSON text and waits for
// nothing. Malformed text yields a discarded value instead of an exception and fails the object
// test. 250 is returned as it is, while 250.0 is no integer and gives none.
std::optional<int> EnduranceRun::Settle(const QString& hoverSettingsJson) {
  const nlohmann::json parsed = nlohmann::json::parse(hoverSettingsJson.toStdString(), nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  const auto found = parsed.find("settleMilliseconds");
  if (found == parsed.end() || !found->is_number_integer()) return std::nullopt;
  return found->get<int>();
}

// The count alone picks the text: none and one are the expected outcomes, two or more mean that
// the style was lost again after the first show.
QString EnduranceRun::CyclesVerdict(int repairs) {
  if (repairs <= 0) return QStringLiteral("стиль не терялся ни разу");
  if (repairs == 1) {
    return QStringLiteral("стиль потерян один раз, на первом показе — там окно создаёт Avalonia; так и задумано");
  }
  return QStringLiteral("стиль терялся не только на первом показе: обход через ShowWindow перестал работать");
}

// Malformed text and JSON that is no array count as 0, the same as an empty array.
int EnduranceRun::CountFacts(const QString& factsJson) {
  const nlohmann::json parsed = nlohmann::json::parse(factsJson.toStdString(), nullptr, false);
  return parsed.is_array() ? static_cast<int>(parsed.size()) : 0;
}

QStringList EnduranceRun::FactLines(const QString& factsJson) {
  const nlohmann::json parsed = nlohmann::json::parse(factsJson.toStdString(), nullptr, false);
  QStringList lines;
  if (!parsed.is_array()) return lines;
  // The fallback is used when the fact is no object, lacks the key or holds something other than a
  // string there.
  const auto text = [](const nlohmann::json& fact, const char* key, const char* missing) {
    if (!fact.is_object()) return QString::fromUtf8(missing);
    const auto found = fact.find(key);
    return found != fact.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                     : QString::fromUtf8(missing);
  };
  // Each array element gives one line even when malformed, so the number of lines equals
  // CountFacts for the same text. A fact with kind "task" and text "call" becomes "task: call"; a
  // bare 5 becomes "?: ".
  for (const nlohmann::json& fact : parsed) lines.append(text(fact, "kind", "?") + QStringLiteral(": ") + text(fact, "text", ""));
  return lines;
}
