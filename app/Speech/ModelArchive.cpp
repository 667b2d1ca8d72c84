#include "Speech/ModelArchive.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUuid>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "Foundation/IoFailure.h"
#include "Foundation/OnThreadPool.h"
#include "Foundation/RemoveTree.h"
#include "Foundation/SystemFailureException.h"

namespace {

const char* const kModelFiles[] = {"encoder.int8.onnx", "decoder.int8.onnx", "joiner.int8.onnx", "tokens.txt"};

SystemFailureException Unreadable(const QString& message) {
  return SystemFailureException::Refused(QStringLiteral("архив модели не читается: ") + message);
}

QString ErrorOf(archive* handle) {
  const char* text = archive_error_string(handle);
  return text ? QString::fromUtf8(text) : QStringLiteral("неизвестная ошибка");
}

// A failure of the disk (full, no access) stays a disk failure; libarchive's own complaints
// (a refused path, damaged data) make the archive unreadable.
[[noreturn]] void FailWriting(archive* writer) {
  if (archive_errno(writer) > 0) throw IoFailure(ErrorOf(writer), archive_errno(writer));
  throw Unreadable(ErrorOf(writer));
}

bool Climbs(const QString& path) {
  return path.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

void CheckEntry(archive_entry* entry, const QString& name) {
  const auto type = archive_entry_filetype(entry);
  if ((type != AE_IFREG && type != AE_IFDIR) || archive_entry_hardlink(entry)) {
    throw Unreadable(QStringLiteral("запись «%1» не файл и не папка").arg(name));
  }
  if (name.startsWith(QLatin1Char('/')) || Climbs(name)) {
    throw Unreadable(QStringLiteral("запись «%1» ведёт за пределы папки").arg(name));
  }
}

void CopyData(archive* reader, archive* writer, const CancellationToken& cancel) {
  for (;;) {
    cancel.ThrowIfCancellationRequested();
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    const int read = archive_read_data_block(reader, &block, &size, &offset);
    if (read == ARCHIVE_EOF) return;
    if (read < ARCHIVE_WARN) throw Unreadable(ErrorOf(reader));
    if (archive_write_data_block(writer, block, size, offset) < ARCHIVE_WARN) FailWriting(writer);
  }
}

void Unpack(const QString& archivePath, const QString& destination, const CancellationToken& cancel) {
  const std::unique_ptr<archive, int (*)(archive*)> reader(archive_read_new(), archive_read_free);
  const std::unique_ptr<archive, int (*)(archive*)> writer(archive_write_disk_new(), archive_write_free);
  archive_read_support_filter_bzip2(reader.get());
  archive_read_support_format_tar(reader.get());
  archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
  if (archive_read_open_filename(reader.get(), QFile::encodeName(archivePath).constData(), 4096) != ARCHIVE_OK) {
    if (!QFileInfo(archivePath).isReadable()) throw IoFailure(ErrorOf(reader.get()), archive_errno(reader.get()));
    throw Unreadable(ErrorOf(reader.get()));
  }
  // Entries are written to absolute paths, and the writer refuses a path through any symbolic
  // link: a data folder reached through one (a linked home) is named by its real path.
  const QString real = QFileInfo(destination).canonicalFilePath();
  if (real.isEmpty()) throw IoFailure(QStringLiteral("нет папки ") + destination, ENOENT);
  const QByteArray root = QFile::encodeName(real) + '/';
  for (;;) {
    cancel.ThrowIfCancellationRequested();
    archive_entry* entry = nullptr;
    const int next = archive_read_next_header(reader.get(), &entry);
    if (next == ARCHIVE_EOF) break;
    if (next < ARCHIVE_WARN) throw Unreadable(ErrorOf(reader.get()));
    const QByteArray name = archive_entry_pathname(entry);
    CheckEntry(entry, QString::fromUtf8(name));
    archive_entry_set_pathname(entry, (root + name).constData());
    if (archive_write_header(writer.get(), entry) < ARCHIVE_WARN) FailWriting(writer.get());
    if (archive_entry_size(entry) > 0) CopyData(reader.get(), writer.get(), cancel);
    if (archive_write_finish_entry(writer.get()) < ARCHIVE_WARN) FailWriting(writer.get());
  }
}

// Whatever happens, the staging folder goes with the extraction.
struct StagingRemoval {
  QString folder;
  ~StagingRemoval() { ModelArchive::RemoveQuietly(folder); }
};

void MoveReplacing(const QString& from, const QString& to) {
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
    throw IoFailure::FromErrno(QStringLiteral("не переносится ") + from);
  }
}

}  // namespace

namespace ModelArchive {

QCoro::Task<> UnpackAsync(QString archive, QString destination, CancellationToken cancel) {
  return OnThreadPool([archive, destination, cancel] { Unpack(archive, destination, cancel); });
}

std::optional<QString> FindModelRoot(const QString& folder) {
  const QDir root(folder);
  if (root.exists(QStringLiteral("tokens.txt"))) return root.absolutePath();
  for (const auto& sub : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted)) {
    if (QFileInfo::exists(sub.absoluteFilePath() + QStringLiteral("/tokens.txt"))) return sub.absoluteFilePath();
  }
  return std::nullopt;
}

void RemoveQuietly(const QString& folder) { RemoveTree(folder); }

void SweepStaging(const QString& folder) {
  const QDir root(folder);
  if (!root.exists()) return;
  const QStringList pattern{QString::fromLatin1(kStagingPrefix) + QLatin1Char('*')};
  for (const auto& staging : root.entryInfoList(pattern, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    RemoveQuietly(staging.absoluteFilePath());
  }
}

QCoro::Task<> ExtractAsync(QString archive, QString into, CancellationToken cancel) {
  if (archive.isEmpty()) throw std::invalid_argument("archive");
  if (into.isEmpty()) throw std::invalid_argument("into");
  if (!QFileInfo::exists(archive)) throw SystemFailureException::NotAvailable(QStringLiteral("архива модели нет: ") + archive);
  if (!QDir().mkpath(into)) throw IoFailure(QStringLiteral("не создаётся папка ") + into, EACCES);
  const QString staging = into + QLatin1Char('/') + QString::fromLatin1(kStagingPrefix) +
                          QUuid::createUuid().toString(QUuid::Id128).left(8);
  if (!QDir().mkpath(staging)) throw IoFailure(QStringLiteral("не создаётся папка ") + staging, EACCES);
  const StagingRemoval removal{staging};

  co_await UnpackAsync(archive, staging, cancel);
  const auto root = FindModelRoot(staging);
  if (!root) throw SystemFailureException::Refused(QStringLiteral("в архиве нет файлов модели: ни одной папки с tokens.txt"));
  for (const char* name : kModelFiles) {
    const QString file = *root + QLatin1Char('/') + QString::fromLatin1(name);
    if (!QFileInfo(file).isFile()) {
      throw SystemFailureException::Refused(QStringLiteral("в архиве нет файла модели «%1»").arg(QString::fromLatin1(name)));
    }
    MoveReplacing(file, into + QLatin1Char('/') + QString::fromLatin1(name));
  }
}

}  // namespace ModelArchive
