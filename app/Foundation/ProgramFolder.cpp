/*
 * Finds the program's folder by reading the link the kernel keeps to the running executable, and
 * remembers it after the first success.
 */
#include "Foundation/ProgramFolder.h"

#include <filesystem>

#include "Foundation/SystemFailureException.h"

QString ProgramFolderFrom(const QString& executableLink) {
  std::error_code error;
  // The error-code overload does not throw for a failed read, so both failures leave through the
  // same exception below.
  const std::filesystem::path program = std::filesystem::read_symlink(executableLink.toStdString(), error);
  if (error || !program.is_absolute()) {
    const QString cause = error ? QString::fromStdString(error.message()) : QStringLiteral("путь не абсолютный");
    throw SystemFailureException::Refused(QStringLiteral("папка программы не определяется (") + executableLink +
                                          QStringLiteral(": ") + cause + QLatin1Char(')'));
  }
  // A link to "/opt/app/bin/tool" gives "/opt/app/bin".
  return QString::fromStdString(program.parent_path().string());
}

QString ProgramFolder() {
  // A failure is not kept: the next call tries again.
  static const QString folder = ProgramFolderFrom(QStringLiteral("/proc/self/exe"));
  return folder;
}
