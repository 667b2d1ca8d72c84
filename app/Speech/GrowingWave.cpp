#include "Speech/GrowingWave.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QtEndian>

#include <sys/file.h>

#include <cerrno>
#include <ios>
#include <stdexcept>
#include <system_error>

#include "Speech/WaveFile.h"

namespace {

constexpr qsizetype HeaderBytes = 44;
// Where the header gives the sample rate; the bytes before it are the same at every rate.
constexpr qsizetype RateAt = 24;

// The system's reason (no space, no access), read before anything else may change it: the
// toolkit's text for a failed flush names none.
[[noreturn]] void Fail(const QFile& file, int reason) {
  throw std::ios_base::failure(QStringLiteral("«%1» не записался").arg(QFileInfo(file.fileName()).fileName()).toStdString(),
                               std::error_code(reason != 0 ? reason : EIO, std::generic_category()));
}

std::int32_t RateOf(const QByteArray& head) { return qFromLittleEndian<std::int32_t>(head.constData() + RateAt); }

// Whether `head`, the first bytes of a file, is the header a new file gets, or the part of it that
// a failed write left.
bool Provisional(const QByteArray& head) {
  if (head.size() < RateAt + 4) return WaveFile::Header(0, 1).startsWith(head.left(RateAt));
  return RateOf(head) > 0 && WaveFile::Header(0, RateOf(head)).startsWith(head.left(HeaderBytes));
}

// Whether `head` is the header closing set for a file of `length` bytes.
bool Finished(const QByteArray& head, qint64 length) {
  const qint64 data = length - HeaderBytes;
  return head.size() == HeaderBytes && data >= 0 && data % 2 == 0 && data <= UINT32_MAX - 36 && RateOf(head) > 0 &&
         head == WaveFile::Header(static_cast<std::uint32_t>(data), RateOf(head));
}

bool WriteSize(QFile& file, qint64 at, std::uint32_t size) {
  const std::uint32_t little = qToLittleEndian(size);
  return file.seek(at) && file.write(reinterpret_cast<const char*>(&little), 4) == 4;
}

// Sets both sizes of the header from the file's length, dropping half a sample left by a failed
// write; false for a file with no whole sample or too long for a header.
bool SetSizes(QFile& file) {
  qint64 length = file.size();
  if (length < HeaderBytes + 2 || length - 8 > UINT32_MAX) return false;
  if ((length - HeaderBytes) % 2 != 0 && file.resize(length - 1)) --length;
  return WriteSize(file, 4, static_cast<std::uint32_t>(length - 8)) &&
         WriteSize(file, 40, static_cast<std::uint32_t>(length - HeaderBytes)) && file.flush();
}

// The writer's lock, taken without waiting: whether a writer holds it. A file system without
// locks only loses that guard.
bool HeldElsewhere(const QFile& file, int kind) {
  return flock(file.handle(), kind | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

}  // namespace

GrowingWave::GrowingWave(const QString& path, std::int32_t sampleRate) : file_(path), sampleRate_(sampleRate) {
  if (sampleRate <= 0) throw std::out_of_range("sampleRate");
  const QString folder = QFileInfo(path).path();
  if (!folder.isEmpty()) QDir().mkpath(folder);
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) Fail(file_, errno);
  // Held until the file is closed.
  flock(file_.handle(), LOCK_EX | LOCK_NB);
  const QByteArray header = WaveFile::Header(0, sampleRate_);
  if (file_.write(header) != header.size() || !file_.flush()) {
    const int reason = errno;
    // Without its header the file holds nothing, and no record will come to name it.
    // The file's own remove gives up once closing has failed to flush the header.
    file_.close();
    const QFileInfo created(path);
    if (created.isFile() && !created.isSymLink()) QFile::remove(path);
    Fail(file_, reason);
  }
}

GrowingWave::~GrowingWave() { Dispose(); }

void GrowingWave::Append(const std::vector<float>& samples) {
  WaveFile::DataBytes(count_ + samples.size(), file_.fileName());
  QByteArray bytes(static_cast<qsizetype>(samples.size()) * 2, Qt::Uninitialized);
  for (std::size_t i = 0; i < samples.size(); ++i) qToLittleEndian(WaveFile::ToPcm16(samples[i]), bytes.data() + 2 * i);
  if (file_.write(bytes) != bytes.size() || !file_.flush()) Fail(file_, errno);
  count_ += samples.size();
}

void GrowingWave::Dispose() {
  if (!file_.isOpen()) return;
  file_.close();
  // The header is set from what reached the disk, not from what was appended: on a disk that
  // filled, part of a block may be there and the buffered header writes would fail behind it.
  // Whatever sizes the header holds now are not trusted: the file is this writer's own.
  QFile written(file_.fileName());
  if (written.open(QIODevice::ReadWrite)) SetSizes(written);
}

bool GrowingWave::Repair(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite) || HeldElsewhere(file, LOCK_EX)) return false;
  const qint64 length = file.size();
  const QByteArray head = file.read(HeaderBytes);
  if (Finished(head, length)) return length > HeaderBytes;
  return head.size() == HeaderBytes && Provisional(head) && SetSizes(file);
}

bool GrowingWave::Recording(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && HeldElsewhere(file, LOCK_SH);
}

bool GrowingWave::Soundless(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && file.size() <= HeaderBytes + 1 && Provisional(file.read(HeaderBytes));
}
