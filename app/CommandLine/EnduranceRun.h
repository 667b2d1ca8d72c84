#pragma once

#include <QtCore/QString>
#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtGui/QWindow>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AppShell;
class HistoryWindow;
class OverlayPresenter;
class OverlaySurface;

// The developer harness inside the running tray program: holds the overlay on screen, cycles it,
// stays alive for hours, parades every surface or runs one live check, and writes a plain-text
// report of what it saw (memory and handles, style repairs, icon re-additions, sizes, frames and
// snapshots). The switches are read once at program entry; everything else runs on the UI thread.
class EnduranceRun {
 public:
  static constexpr int LabelWidth = 34;

  // The switches as read from the command line; absent values take their defaults.
  struct Switches {
    int Soak = 0;
    double Hours = 0;
    double Every = 15;
    double Hold = 0;
    std::optional<int> Settle;
    std::optional<QString> Shot;
    std::optional<QString> Out;
    QString Lang = QStringLiteral("ru");
    bool Surfaces = false;
    std::optional<double> Live;
    std::optional<QString> Refine;
    std::optional<QString> Style;
    int Steps = 0;
    int Frames = 12;
    double Gap = 1.5;
    std::optional<double> First;
    // The live checks' flags, on when present anywhere.
    QStringList Flags;
    bool operator==(const Switches&) const = default;

    // Whether anything of the harness runs.
    bool On() const;
    bool Flag(const QString& name) const { return Flags.contains(name); }
  };

  EnduranceRun() = delete;

  // The switches of `arguments` (without the program's path), by the harness's value rules.
  static Switches Read(const QStringList& arguments);
  // Whether the harness knows the argument, and whether it takes the argument after it.
  static bool Knows(const QString& argument);
  static bool TakesValue(const QString& argument);
  // The sentence that refuses the first number switch whose value the switch does not take (no
  // number, a fraction for a count, below 0, too large, an overflow, infinity); empty when every
  // one is inside.
  static QString OutOfRange(const QStringList& arguments);
  // The sentence that refuses what the switches ask for and the harness does not take: a value
  // out of range (above), a "--lang" naming no interface language, a "--shot" beside runs that
  // take no snapshot; empty when the harness takes them all, or no run is asked for.
  static QString Refusal(const QStringList& arguments);

  // Reads the switches and starts the stopwatch of the timing marks; with the mode on, routes the
  // report into "--out" or the standard output. Answers the sentence that says why the "--out"
  // file cannot be written, empty when the report has its place.
  static QString Configure(const QStringList& arguments);
  // Closes the report at the program's end and answers the sentence that says a line of it or a
  // snapshot was lost, empty when every line and snapshot reached its place.
  static QString CloseReport();
  // Notes that a snapshot could not be written, and why; the run fails at its end.
  static void SnapshotLost(const QString& why);
  static const Switches& Settings();
  // Where the hover settings file was set aside as broken when the run began; none when it was not.
  static const std::optional<QString>& HoverSetAside();
  static bool On() { return Settings().On(); }
  static std::optional<std::chrono::milliseconds> LiveShowAfter();

  // The measured runs or the parade, on the started shell; the measured runs return when done.
  static void Run(AppShell& shell);
  // The live check; returns at once and goes on on UI timers.
  static void ShowLive(AppShell& shell);
  // The live runs of whole features: each starts its feature through the shell, waits for it on UI
  // timers and prints what came out. The refinement alone runs to its end before it returns.
  static void RunSecretary(AppShell& shell);
  static void RunMeeting(AppShell& shell);
  static void Refine(AppShell& shell, const QString& text);
  static void RunStyled(AppShell& shell, const QString& style);
  static void AskModel(AppShell& shell);
  static void Summarize(AppShell& shell);
  // The value of a switch the live checks read when they run, by the value rules; none when absent.
  static std::optional<QString> Value(const QString& name);
  // The exit code a live check's verdict asks for when the program later ends; 0 until one does.
  static int ExitCode();
  static void RecordExitCode(int code);

  // A frame series: after "--first" seconds (else `firstSeconds`), and then every "--gap" seconds
  // until "--frames" frames were taken, one snapshot line per window getter ("окна нет" for none).
  using WindowGetter = std::function<QWindow*()>;
  static void Series(const QString& name, double firstSeconds, std::vector<std::pair<QString, WindowGetter>> pairs);
  // A window of the presenter matrix: its label, its frame counter and its window.
  struct Watched {
    QString Label;
    std::function<int()> Frames;
    QPointer<QWindow> Window;
  };
  static void Watch(std::vector<Watched>& list, const QString& label, QWindow* window);
  // The snapshot base: "--shot" when given, else the check's own word.
  static QString Base(const QString& word);
  // `SurfaceSnapshot::Take` of the window into the path, or "дескриптора нет" without a handle.
  static QString Snapshot(QWindow* window, const QString& path);
  // The line "окно стоит" with the presenter's actual bounds of the surface as "x,y размером w×h";
  // no line without bounds.
  static void LinePlaced(OverlayPresenter& presenter, const OverlaySurface& surface);
  // What a live check leaves on screen stays until the program quits.
  template <class Kept>
  static Kept* KeptUntilQuit(std::unique_ptr<Kept> object) {
    Kept* kept = object.release();
    Keep([kept] { delete kept; });
    return kept;
  }
  // Deletes what the live checks kept, the last kept first, as quitting does (and a test, which
  // never quits, at its end).
  static void ReleaseKept();

  // A start-up timing mark, in endurance mode only.
  static void Mark(const QString& text);
  // Report writers: an empty line, the title and the build time; a padded label and its value;
  // a note.
  static void Head(const QString& title);
  static void Line(const QString& label, const QString& value);
  static void Line(const QString& label, bool value);
  static void Line(const QString& label, long long value);
  static void Note(const QString& text);
  // One line as it is.
  static void Write(const QString& line);
  // The line of a label and its value as `Line` writes it.
  static QString Labelled(const QString& label, const QString& value);

  // A window's client size, width "×" height.
  static QString Size(const QWindow& window);
  // The failure's type name, ": " and its message.
  static QString Failure(const std::exception& failure);

  // "управляемая H КБ, приватная P КБ, дескрипторов N" of this process.
  static QString Memory();
  // `rounds` times: window messages, the UI's pending jobs, 25 ms of sleep.
  static void Settle(int rounds);
  // The "settleMilliseconds" of a hover-settings text; none when it is no object or lacks the key.
  static std::optional<int> Settle(const QString& hoverSettingsJson);

  static void Hold(AppShell& shell);
  static void Cycles(AppShell& shell);
  static void Hours(AppShell& shell);
  // The verdict that ends the cycles, by how many times the watchdog repaired the style.
  static QString CyclesVerdict(int repairs);

  // The facts of a summary: how many, and one "kind: text" line each.
  static int CountFacts(const QString& factsJson);
  static QStringList FactLines(const QString& factsJson);

 private:
  // Makes the "--out" file the report's place; the sentence that says why it cannot be, else empty.
  static QString RouteReport(const QString& out);
  // The sentence that refuses the "--shot" name: in the data folder, or there as no file; else empty.
  static QString CheckShots(const QString& shot);
  // Reads the hover settings file before the shell does and remembers where a broken one went.
  static void ReadHoverSettingsFirst();
  // Remembers how to delete a kept object until `ReleaseKept`, which quitting runs.
  static void Keep(std::function<void()> release);
};
