#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>

#include "Shell/ShellFeatures.h"

class AppShell;
class SingleInstance;

// The process entry: decides what this launch is, claims the single instance for a plain launch,
// runs the desktop application and releases the claim only after its loop has returned.
class Program {
 public:
  Program() = delete;

  // What the command line asks for.
  // `Test`: a self-test by name; the program starts without claiming the single instance.
  // `Tray`: a plain start, also when the switches name no test.
  // `Endurance`: the endurance harness's switches turn it on; no single-instance claim either.
  // `Repeated`: a switch that takes one value is given twice.
  // `Refused`: the endurance switches ask for what the harness does not take (a value outside its
  // switch's range, a language without texts, a snapshot that no run takes).
  enum class Mode { Tray, Test, Endurance, Help, NothingToDo, Unknown, Repeated, Refused };
  struct Launch {
    Mode LaunchMode = Mode::Tray;
    std::optional<std::int64_t> Report;
    // The first argument this program does not know or the switch given twice, for the message;
    // for a value out of range, the sentence that refuses it.
    QString Unknown;
    bool operator==(const Launch&) const = default;
  };
  // The arguments after the program's path.
  static Launch Read(const QStringList& arguments);
  // The sentence that tells why `arguments`, read as `mode`, start nothing or less than they seem
  // to ask for; empty when they are what they seem.
  static QString Why(const QStringList& arguments, Mode mode);
  static QString Usage();

  static int Main(int argc, char** argv);
  // Runs the desktop application with the claim (none when this launch did not claim) and returns
  // its exit code.
  static int StartDesktop(char** argv, const QStringList& arguments, SingleInstance* claim);
  // The features the running program wires into its shell; the others stay "not in this program
  // yet". `arguments` are those after the program's path; `shell` is where the shell they go into
  // will be, for the features that read it once it runs.
  static ShellFeatures Features(const QStringList& arguments, const std::unique_ptr<AppShell>& shell);
};
