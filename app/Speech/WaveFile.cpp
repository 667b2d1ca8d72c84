/*
 * Converts between float samples and WAV bytes. Write builds the header and the 16-bit samples in
 * memory and stores them in one go. Read checks the RIFF and WAVE marks, then walks the chunks,
 * remembering the format from "fmt " until "data" supplies the samples. Numbers pass through
 * little-endian helpers, so the result does not depend on the machine's byte order. Unsupported
 * content is refused with a message naming the file.
 */
#include "Speech/WaveFile.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ios>
#include <stdexcept>

#include "Foundation/SystemFailureException.h"

namespace {

// The largest data chunk a header can describe: the RIFF size adds 36 to it in 32 bits.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

// Copies the bytes instead of casting the pointer, since the offset may not be aligned for T. The
// caller must make sure sizeof(T) bytes exist from `at` on.
template <class T>
T Little(const QByteArray& bytes, qsizetype at) {
  T value{};
  std::memcpy(&value, bytes.constData() + at, sizeof(T));
  return qFromLittleEndian(value);
}

template <class T>
void Put(QByteArray& bytes, T value) {
  value = qToLittleEndian(value);
  bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

QString Quoted(const QString& path) { return QStringLiteral("«%1»").arg(QFileInfo(path).fileName()); }

}  // namespace

std::int16_t WaveFile::ToPcm16(float sample) {
  if (std::isnan(sample)) return 0;  // no number is silence; converting it would be undefined
  // Examples: 0.5 gives 16383, 1.5 gives 32767 and -1 gives -32767, so -32768 is never produced.
  return static_cast<std::int16_t>(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
}

std::uint32_t WaveFile::DataBytes(std::uint64_t sampleCount, const QString& path) {
  // Compares sample counts, so the doubling below cannot overflow: 2147483629 samples pass, one
  // more is refused.
  if (sampleCount > kMaxDataBytes / 2) {
    throw SystemFailureException::Refused(Quoted(path) + QStringLiteral(": звук длиннее, чем помещается в WAV"));
  }
  return static_cast<std::uint32_t>(sampleCount * 2);
}

QByteArray WaveFile::Header(std::uint32_t dataBytes, std::int32_t sampleRate) {
  QByteArray header;
  header.reserve(44);
  header.append("RIFF");
  // The RIFF size leaves out its own 8 bytes of tag and size: 44 - 8 = 36 header bytes plus the
  // data. A size obtained from DataBytes cannot wrap here.
  Put<std::uint32_t>(header, dataBytes + 36);
  header.append("WAVEfmt ");
  Put<std::uint32_t>(header, 16);
  // Format 1 is integer PCM; the next field is the channel count.
  Put<std::uint16_t>(header, 1);
  Put<std::uint16_t>(header, 1);
  Put<std::uint32_t>(header, static_cast<std::uint32_t>(sampleRate));
  // Bytes per second, then bytes per frame: at 16000 Hz, 32000 and 2.
  Put<std::uint32_t>(header, static_cast<std::uint32_t>(sampleRate) * 2);
  Put<std::uint16_t>(header, 2);
  Put<std::uint16_t>(header, 16);
  header.append("data");
  Put<std::uint32_t>(header, dataBytes);
  return header;
}

void WaveFile::Write(const QString& path, const std::vector<float>& samples, std::int32_t sampleRate) {
  if (path.isEmpty()) throw std::invalid_argument("path");
  // Runs before the file is opened, so a refusal for length leaves an existing file untouched.
  QByteArray bytes = Header(DataBytes(samples.size(), path), sampleRate);
  bytes.reserve(bytes.size() + static_cast<qsizetype>(samples.size()) * 2);
  for (float sample : samples) Put<std::int16_t>(bytes, ToPcm16(sample));
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    throw std::ios_base::failure(QStringLiteral("%1 не записался: %2").arg(Quoted(path), file.errorString()).toStdString());
  }
}

WaveFile::Audio WaveFile::Read(const QString& path) {
  if (path.isEmpty()) throw std::invalid_argument("path");
  if (!QFileInfo::exists(path)) {
    throw SystemFailureException::NotAvailable(QStringLiteral("файла со звуком «%1» нет").arg(path));
  }
  const QString name = Quoted(path);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw SystemFailureException::NotAvailable(QStringLiteral("файла со звуком «%1» нет").arg(path));
  }
  const qint64 length = file.size();
  const QByteArray head = file.read(12);
  if (head.size() < 4 || !head.startsWith("RIFF")) {
    throw SystemFailureException::Refused(name + QStringLiteral(" не WAV: нет метки RIFF"));
  }
  if (head.size() < 12 || head.mid(8, 4) != "WAVE") {
    throw SystemFailureException::Refused(name + QStringLiteral(" не WAV: нет метки WAVE"));
  }
  // With bits at 0, a data chunk that comes before any "fmt " fails the width check below.
  std::uint16_t format = 1, channels = 0, bits = 0;
  std::int32_t sampleRate = 0;
  qint64 position = 12;
  for (;;) {
    // Guarantees a full 8-byte chunk header for the reads below. Each turn moves position on by at
    // least 8, so the walk ends.
    if (position >= length - 8) throw SystemFailureException::Refused(name + QStringLiteral(": не нашлось куска data"));
    // Needed on every turn: the previous chunk's body was skipped, or read only for its first 16
    // bytes.
    file.seek(position);
    const QByteArray chunk = file.read(8);
    const QByteArray id = chunk.left(4);
    const std::uint32_t size = Little<std::uint32_t>(chunk, 4);
    // An odd-sized chunk is followed by one pad byte.
    const qint64 next = position + 8 + size + (size % 2);
    if (id == "fmt ") {
      const QByteArray fmt = file.read(16);
      if (fmt.size() < 16) throw SystemFailureException::Refused(name + QStringLiteral(": не нашлось куска data"));
      format = Little<std::uint16_t>(fmt, 0);
      channels = Little<std::uint16_t>(fmt, 2);
      sampleRate = static_cast<std::int32_t>(Little<std::uint32_t>(fmt, 4));
      bits = Little<std::uint16_t>(fmt, 14);
      if (format != 1 && format != 3) {
        throw SystemFailureException::Refused(
            name + QStringLiteral(" сжат (формат %1), а нужен несжатый").arg(format));
      }
    } else if (id == "data") {
      const bool isFloat = format == 3;
      if (!(isFloat ? bits == 32 : bits == 16)) {
        throw SystemFailureException::Refused(
            name + QStringLiteral(": %1 бит на отсчёт при формате %2, а читать умеем 16 целых или 32 float")
                       .arg(bits)
                       .arg(isFloat ? QStringLiteral("float") : QStringLiteral("целых")));
      }
      const QByteArray data = file.read(size);
      const qsizetype width = bits / 8;
      // Based on the bytes actually read, so a file cut short yields the samples it still has.
      const qsizetype values = data.size() / width;
      // A channel count of 0 is treated as 1; a zero step would divide by zero and never finish
      // the loop.
      const qsizetype step = std::max<qsizetype>(channels, 1);
      Audio audio;
      audio.SampleRate = sampleRate;
      audio.Samples.reserve(static_cast<std::size_t>(values / step));
      // Takes the first value of each whole frame: five stereo values give indexes 0 and 2, and
      // the unpaired fifth is dropped.
      for (qsizetype index = 0; index + step <= values; index += step) {
        // Integers are divided by 32768, so -32768 becomes exactly -1; float values are passed on
        // without clamping.
        audio.Samples.push_back(isFloat ? Little<float>(data, index * 4)
                                        : static_cast<float>(Little<std::int16_t>(data, index * 2)) / 32768.0f);
      }
      return audio;
    }
    position = next;
  }
}
