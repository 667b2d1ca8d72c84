// The real program started as a user starts it, on a machine without a display, with data, cache
// and temporary folders of its own in a test's folder.
#pragma once

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

struct ProgramEnded {
  int code = -1;  // also when it had to be killed
  QString out;
  QString said;
};

// Starts the program with these arguments in `folder`. `runtime`, when given, is the
// XDG_RUNTIME_DIR the user's session hands over.
inline void StartProgram(QProcess& program, const QTemporaryDir& folder, const QStringList& arguments,
                         const QString& runtime = QString()) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* unset : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_QUICK_BACKEND", "XDG_RUNTIME_DIR"}) {
    environment.remove(QString::fromLatin1(unset));
  }
  if (!runtime.isEmpty()) environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
  environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
  environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder.filePath(QStringLiteral("cache")));
  // A debug build compiles its QML into a disk cache at run time; under a test's file-size limit
  // that cache is cut short, and the toolkit reads the cut file back and crashes.
  environment.insert(QStringLiteral("QML_DISABLE_DISK_CACHE"), QStringLiteral("1"));
  QDir().mkpath(folder.filePath(QStringLiteral("tmp")));
  environment.insert(QStringLiteral("TMPDIR"), folder.filePath(QStringLiteral("tmp")));
  program.setProcessEnvironment(environment);
  program.setWorkingDirectory(folder.path());
  program.start(QStringLiteral(PELKOVOX_PROGRAM), arguments);
}

// The program with these arguments in `folder`, to its end; killed after `seconds`.
inline ProgramEnded RunProgram(const QTemporaryDir& folder, const QStringList& arguments, int seconds,
                               const QString& runtime = QString()) {
  QProcess program;
  StartProgram(program, folder, arguments, runtime);
  const bool ended = program.waitForFinished(seconds * 1000);
  if (!ended) {
    program.kill();
    program.waitForFinished();
  }
  return {ended && program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
          QString::fromUtf8(program.readAllStandardOutput()), QString::fromUtf8(program.readAllStandardError())};
}
