#include "Speech/GrowingWave.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QtEndian>

#include <cerrno>
#include <ios>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "Speech/WaveFile.h"

namespace {

// The system's reason (no space, no access): the toolkit's text for a failed flush names none.
void Fail(const QFile& file) {
  const int reason = errno != 0 ? errno : EIO;
  throw std::ios_base::failure(QStringLiteral("«%1» не записался").arg(QFileInfo(file.fileName()).fileName()).toStdString(),
                               std::error_code(reason, std::generic_category()));
}

std::optional<std::uint32_t> ReadSize(QFile& file, qint64 at) {
  std::uint32_t little = 0;
  if (!file.seek(at) || file.read(reinterpret_cast<char*>(&little), 4) != 4) return std::nullopt;
  return qFromLittleEndian(little);
}

bool WriteSize(QFile& file, qint64 at, std::uint32_t size) {
  const std::uint32_t little = qToLittleEndian(size);
  return file.seek(at) && file.write(reinterpret_cast<const char*>(&little), 4) == 4;
}

}  // namespace

GrowingWave::GrowingWave(const QString& path, std::int32_t sampleRate) : file_(path), sampleRate_(sampleRate) {
  if (sampleRate <= 0) throw std::out_of_range("sampleRate");
  const QString folder = QFileInfo(path).path();
  if (!folder.isEmpty()) QDir().mkpath(folder);
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) Fail(file_);
  const QByteArray header = WaveFile::Header(0, sampleRate_);
  if (file_.write(header) != header.size() || !file_.flush()) Fail(file_);
}

GrowingWave::~GrowingWave() { Dispose(); }

void GrowingWave::Append(const std::vector<float>& samples) {
  WaveFile::DataBytes(count_ + samples.size(), file_.fileName());
  QByteArray bytes(static_cast<qsizetype>(samples.size()) * 2, Qt::Uninitialized);
  for (std::size_t i = 0; i < samples.size(); ++i) qToLittleEndian(WaveFile::ToPcm16(samples[i]), bytes.data() + 2 * i);
  if (file_.write(bytes) != bytes.size() || !file_.flush()) Fail(file_);
  count_ += samples.size();
}

void GrowingWave::Dispose() {
  if (!file_.isOpen()) return;
  file_.close();
  // The header is set from what reached the disk, not from what was appended: on a disk that
  // filled, part of a block may be there and the buffered header writes would fail behind it.
  Repair(file_.fileName());
}

bool GrowingWave::Repair(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return false;
  qint64 length = file.size();
  if (length < 45) return false;
  // Half a sample left by a failed write is no sample.
  if ((length - 44) % 2 != 0 && file.resize(length - 1)) --length;
  const auto riffSize = static_cast<std::uint32_t>(length - 8);
  const auto dataSize = static_cast<std::uint32_t>(length - 44);
  if (ReadSize(file, 4) == riffSize && ReadSize(file, 40) == dataSize) return true;
  return WriteSize(file, 4, riffSize) && WriteSize(file, 40, dataSize) && file.flush();
}
