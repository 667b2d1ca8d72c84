/*
 * Checks an unpacked payload against its manifest of SHA-256 hashes. VerifyPayload reads the
 * manifest through ManifestLines, has each line parsed and sorts the entries that fail into
 * outside, missing or damaged. An entry is hashed only after InsideRoot has accepted its path and
 * a file was found there. A file or manifest that cannot be read throws, which ends the command
 * without a verdict line.
 */
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <stdexcept>

#include "CommandLine/CommandReport.h"
#include "CommandLine/ManifestLine.h"
#include "CommandLine/SetupCommands.h"
#include "Foundation/ProgramFolder.h"
#include "Foundation/Sha256.h"

namespace {

QString Unreadable(const QString& path, const QFile& file) {
  return QStringLiteral("«%1» не читается: %2").arg(path, file.errorString());
}

// The manifest's lines, read as UTF-8 with or without a byte-order mark.
QStringList ManifestLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(Unreadable(path, file).toStdString());
  // Splitting at the line feed alone is enough: Parse trims a carriage return, and the empty text
  // after a final line break is no entry.
  QString text = QString::fromUtf8(file.readAll());
  // A mark left in front would make the first hash 65 characters long, and Parse would pass over
  // that entry.
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text.split(QLatin1Char('\n'));
}

// Whether the manifest's path stays inside the root once "." and ".." and, for a file that
// exists, its links are resolved; an absolute path, one that climbs out or one through a link
// that leads out names a file the payload does not hold.
bool InsideRoot(const QDir& root, const QString& path) {
  // The added slash keeps a sibling out: for the root /opt/app, /opt/app2/x does not count as
  // within.
  const auto within = [](const QString& base, const QString& named) { return named.startsWith(base + QLatin1Char('/')); };
  // This test works on the text alone: under /opt/app, lib/../../x cleans to /opt/x and is
  // refused, whether or not it exists.
  if (QDir::isAbsolutePath(path) || !within(QDir::cleanPath(root.absolutePath()), QDir::cleanPath(root.absoluteFilePath(path)))) {
    return false;
  }
  // Empty when nothing exists at the path. That passes here, so VerifyPayload can report the file
  // as missing rather than outside.
  const QString real = QFileInfo(root.absoluteFilePath(path)).canonicalFilePath();
  return real.isEmpty() || within(root.canonicalPath(), real);
}

}  // namespace

QString SetupCommands::Sha256(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(Unreadable(path, file).toStdString());
  ::Sha256 digest;
  char buffer[4096];
  for (;;) {
    // Zero is the end of the file and a negative number is a failure. Keeping them apart means a
    // file that breaks off halfway throws instead of answering the hash of its first part.
    const qint64 read = file.read(buffer, sizeof buffer);
    if (read < 0) throw std::runtime_error(Unreadable(path, file).toStdString());
    if (read == 0) return digest.Hex();
    digest.Add(buffer, static_cast<std::size_t>(read));
  }
}

int SetupCommands::VerifyPayload(const QStringList& arguments) {
  CommandReport out(Arg(arguments, QStringLiteral("--out")));
  const QDir root(Arg(arguments, QStringLiteral("--root")).value_or(ProgramFolder()));
  const QString manifest =
      Arg(arguments, QStringLiteral("--manifest")).value_or(root.filePath(QStringLiteral("payload.sha256")));
  // Exit code 2 tells a manifest that is not there from a payload that failed the check, which is
  // 1.
  if (!QFileInfo(manifest).isFile()) {
    out.Line(QStringLiteral("описи нет: ") + manifest);
    out.Line(QStringLiteral("ИТОГ: НЕ ПОКАЗАНО (сверять не с чем)"));
    return 2;
  }
  int entries = 0;
  QStringList outside, missing, damaged;
  for (const QString& raw : ManifestLines(manifest)) {
    const ManifestLine line = ManifestLine::Parse(raw);
    if (!line.IsEntry) continue;
    ++entries;
    const QString path = root.filePath(line.Path);
    if (!InsideRoot(root, line.Path)) {
      outside.append(line.Path);
    } else if (!QFileInfo(path).isFile()) {
      missing.append(line.Path);
    } else if (Sha256(path).compare(line.Hash, Qt::CaseInsensitive) != 0) {
      // Parse keeps the hash as written, and Sha256 answers lower case, so a manifest in capitals
      // has to match too.
      damaged.append(line.Path);
    }
  }
  out.Labelled(QStringLiteral("в описи файлов"), SetupCommands::kReportWidth, QString::number(entries));
  out.Labelled(QStringLiteral("не доехало"), SetupCommands::kReportWidth, QString::number(missing.size()));
  out.Labelled(QStringLiteral("не совпал хеш"), SetupCommands::kReportWidth, QString::number(damaged.size()));
  for (const QString& path : outside) out.Line(QStringLiteral("  вне корня: ") + path);
  for (const QString& path : missing) out.Line(QStringLiteral("  нет:      ") + path);
  for (const QString& path : damaged) out.Line(QStringLiteral("  испорчен: ") + path);
  // A manifest without a single entry proves nothing and does not pass. Paths outside the root
  // have no count of their own above: three entries with one outside show 3, 0 and 0, yet the
  // answer is 1.
  if (entries > 0 && outside.isEmpty() && missing.isEmpty() && damaged.isEmpty()) {
    out.Line(QStringLiteral("ИТОГ: показано  поставка доехала целой"));
    return 0;
  }
  out.Line(QStringLiteral("ИТОГ: НЕ ПОКАЗАНО"));
  return 1;
}
