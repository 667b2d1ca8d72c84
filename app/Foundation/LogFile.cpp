#include "Foundation/LogFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTime>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>

#include "Foundation/Stores/StoreFile.h"

namespace {

// The lines of a text as a line reader splits them: at "\n", "\r\n" or "\r"; a final line end
// starts no further line.
QStringList LinesOf(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r')) continue;
    lines.append(text.mid(start, i - start));
    if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.append(text.mid(start));
  return lines;
}

// What lies at the log's path. Anything but nothing or a regular file is no log of this
// program's and is left alone: a pipe would hold a read or an append for ever, and a link to a
// device would never be read to its end.
enum class Found { Nothing, Log, Other };

Found WhatIsAt(const QString& path) {
  struct stat facts {};
  if (lstat(QFile::encodeName(path).constData(), &facts) != 0) return errno == ENOENT ? Found::Nothing : Found::Other;
  return S_ISREG(facts.st_mode) ? Found::Log : Found::Other;
}

// The file's lines; none when it does not exist, nothing at all when it cannot be read. Of a file
// beyond what a store reads only its last `tailBytes` are read, from the first line that starts
// in them: what the trim would keep of it.
std::optional<QStringList> ReadLines(const QString& path, std::int64_t tailBytes) {
  const Found found = WhatIsAt(path);
  if (found == Found::Nothing) return QStringList();
  if (found == Found::Other) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const bool oversized = file.size() > StoreFile::MaximumBytes;
  // One byte before the tail, to tell whether the tail's first line starts there.
  if (oversized && !file.seek(file.size() - tailBytes - 1)) return std::nullopt;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  if (oversized) {
    const qsizetype end = bytes.indexOf('\n');
    bytes = end < 0 ? QByteArray() : bytes.mid(end + 1);
  }
  return LinesOf(QString::fromUtf8(bytes));
}

}  // namespace

// A log left by a run before the consent was withdrawn (the consent file changed while the
// program was not running) goes at once: the log exists only while the user agrees.
LogFile::LogFile(QString path, std::int64_t maxBytes, std::int32_t keepLines, bool enabled)
    : path_(std::move(path)), maxBytes_(maxBytes), keepLines_(keepLines), enabled_(enabled) {
  if (!enabled_) Erase();
}

void LogFile::Note(const QString& message) {
  const std::lock_guard guard(lock_);
  Write(message);
}

void LogFile::StartFresh() {
  const std::lock_guard guard(lock_);
  Erase();
}

QStringList LogFile::Snapshot() {
  const std::lock_guard guard(lock_);
  if (!enabled_) return {};
  return ReadLines(path_, maxBytes_).value_or(QStringList());
}

void LogFile::SetEnabled(bool enabled) {
  const std::lock_guard guard(lock_);
  enabled_ = enabled;
  if (!enabled) Erase();
}

bool LogFile::Unusable() {
  const std::lock_guard guard(lock_);
  return unusable_;
}

void LogFile::Write(const QString& message) {
  if (!enabled_) return;
  QDir().mkpath(QFileInfo(path_).path());
  if (!lineCountKnown_) {
    const auto lines = ReadLines(path_, maxBytes_);
    if (!lines) return TellUnusable();
    lineCount_ = lines->size();
    lineCountKnown_ = true;
  }

  if (WhatIsAt(path_) == Found::Other) return TellUnusable();
  QFile file(path_);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return TellUnusable();
  const QByteArray line =
      (QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")) + QStringLiteral("  ") + message + QLatin1Char('\n'))
          .toUtf8();
  if (file.write(line) != line.size() || !file.flush()) return;
  unusable_ = false;
  lineCount_ += message.count(QLatin1Char('\n')) + 1;
  const std::int64_t size = file.size();
  file.close();
  if (size > maxBytes_ || lineCount_ > keepLines_) Trim();
}

void LogFile::TellUnusable() {
  unusable_ = true;
  if (std::exchange(toldUnusable_, true)) return;
  std::fprintf(stderr, "журнал не пишется: «%s» — не обычный файл или не открывается\n",
               QFile::encodeName(path_).constData());
}

void LogFile::Trim() {
  const auto read = ReadLines(path_, maxBytes_);
  if (!read) return;
  QStringList lines = read->mid(std::max<qsizetype>(0, read->size() - keepLines_));
  std::int64_t size = 0;
  for (const QString& line : lines) size += line.toUtf8().size() + 1;
  qsizetype first = 0;
  while (size > maxBytes_ && first < lines.size()) size -= lines[first++].toUtf8().size() + 1;
  lines = lines.mid(first);

  // Through a temporary file: a trim cut short keeps the whole old log.
  try {
    StoreFile::Write(path_, lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
  } catch (const StoreException&) {
    return;
  }
  lineCount_ = lines.size();
}

void LogFile::Erase() {
  QFile::remove(path_);
  lineCountKnown_ = true;
  lineCount_ = 0;
}
