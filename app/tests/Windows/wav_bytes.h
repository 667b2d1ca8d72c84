#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QtEndian>

#include <cmath>

// Little RIFF/WAVE files for tests: chunks as given, and 16-bit mono PCM of a tone.
inline QByteArray Chunk(const char* id, const QByteArray& body) {
  QByteArray chunk(id, 4);
  char size[4];
  qToLittleEndian<quint32>(static_cast<quint32>(body.size()), size);
  chunk.append(size, 4).append(body);
  if (body.size() % 2 == 1) chunk.append('\0');  // the pad byte of an odd chunk
  return chunk;
}

inline QByteArray FormatChunk(quint32 rate, quint32 byteRate) {
  QByteArray body(16, '\0');
  qToLittleEndian<quint16>(1, body.data());      // PCM
  qToLittleEndian<quint16>(1, body.data() + 2);  // mono
  qToLittleEndian<quint32>(rate, body.data() + 4);
  qToLittleEndian<quint32>(byteRate, body.data() + 8);
  qToLittleEndian<quint16>(2, body.data() + 12);
  qToLittleEndian<quint16>(16, body.data() + 14);
  return Chunk("fmt ", body);
}

inline QByteArray Riff(const QByteArray& chunks) {
  QByteArray file("RIFF");
  char size[4];
  qToLittleEndian<quint32>(static_cast<quint32>(chunks.size() + 4), size);
  return file.append(size, 4).append("WAVE").append(chunks);
}

// A 16 kHz tone of `seconds`, at half scale.
inline QByteArray ToneWav(double seconds) {
  const int count = static_cast<int>(seconds * 16000);
  QByteArray samples(count * 2, '\0');
  for (int i = 0; i < count; ++i) {
    qToLittleEndian<qint16>(static_cast<qint16>(16000 * std::sin(2 * M_PI * 440 * i / 16000.0)), samples.data() + 2 * i);
  }
  return Riff(FormatChunk(16000, 32000) + Chunk("data", samples));
}
