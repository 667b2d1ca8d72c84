#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>

#include "Foundation/DataPlace.h"
#include "Speech/RecognitionModelInstaller.h"

// The maintenance commands the installer, the uninstaller and support people run: each runs to its
// end before anything of the desktop exists, writes a short plain-text report and answers the
// process's exit code.
class SetupCommands {
 public:
  SetupCommands() = delete;

  // The label width of the model and payload reports.
  static constexpr int kReportWidth = 20;

  // The exit code of the command the arguments (without the program's path) name; none when they
  // name no command, and the program starts as usual. A failure no command handles is exit code 1
  // with its reason on the standard error; arguments the commands do not know are exit code 2.
  static std::optional<int> TryRun(const QStringList& arguments);

  // The value of an option: the argument after the first one equal to `name`, else the rest of
  // the first argument that begins with `name` and "="; none when neither gives a text.
  static std::optional<QString> Arg(const QStringList& arguments, const QString& name);

  static int PrepareModel(const QStringList& arguments);
  static int VerifyPayload(const QStringList& arguments);
  static int InstallProof(const QStringList& arguments);
  static int SweepModels(const QStringList& arguments);
  static int UninstallPlan(const QStringList& arguments);
  static int Uninstall(const QStringList& arguments);

  // 64 lower-case hexadecimal digits of the file's bytes; a file that cannot be read throws.
  static QString Sha256(const QString& path);
  // The "--prepare-model" progress text of one installer snapshot.
  static QString ProgressText(const RecognitionModelInstaller::Snapshot& snapshot);

  static QString Show(const DataPlace& place);
  // Each throws a std::runtime_error saying why when the place cannot be checked or removed.
  static bool Exists(const DataPlace& place);
  static std::int64_t SizeOf(const DataPlace& place);
  static void Erase(const DataPlace& place);
  // Deletes the folder only when it exists and holds no entry at all.
  static void TryRemoveEmpty(const QString& folder);
};
