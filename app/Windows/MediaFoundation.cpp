/*
 * Decodes audio files into float samples and builds the media types for PCM and AAC. ReadAll ties
 * the parts together: Reader sets the PCM output, Read pulls one sample at a time and Samples
 * converts it. New platform objects arrive as raw pointers and are adopted right after the check,
 * so an exception later on still releases them.
 */
#include "Windows/MediaFoundation.h"

#include <cstring>

#include "Windows/Win32/NativeMethods.h"

// When the start fails, the constructor throws and the destructor does not run, so MFShutdown
// follows only a successful MFStartup.
MediaFoundation::Started::Started() { Check(NativeMethods::MFStartup(MF_VERSION, MFSTARTUP_FULL)); }

MediaFoundation::Started::~Started() { NativeMethods::MFShutdown(); }

void MediaFoundation::Check(HRESULT result) {
  if (result >= 0) return;
  // The unsigned cast gives the customary form: -2147467259 prints as 80004005, without a minus
  // sign.
  const QString code = QStringLiteral("%1").arg(static_cast<quint32>(result), 8, 16, QLatin1Char('0')).toUpper();
  if (result == HRESULT_FILE_NOT_FOUND) throw ComException(result, QStringLiteral("файл не найден (0x%1)").arg(code));
  throw ComException(result, QStringLiteral("Media Foundation: ошибка 0x%1").arg(code));
}

void MediaFoundation::SetGuid(IMFAttributes* attributes, const GUID& key, const GUID& value) {
  Check(attributes->SetGUID(key, value));
}

void MediaFoundation::SetUInt(IMFAttributes* attributes, const GUID& key, UINT value) {
  Check(attributes->SetUINT32(key, value));
}

ComPtr<IMFMediaType> MediaFoundation::AudioType(bool aac) {
  IMFMediaType* raw = nullptr;
  Check(NativeMethods::MFCreateMediaType(&raw));
  auto type = ComPtr<IMFMediaType>::Adopt(raw);
  SetGuid(type.get(), MF_MT_MAJOR_TYPE, MFMediaType_Audio);
  SetGuid(type.get(), MF_MT_SUBTYPE, aac ? MFAudioFormat_AAC : MFAudioFormat_PCM);
  SetUInt(type.get(), MF_MT_AUDIO_NUM_CHANNELS, 1);
  SetUInt(type.get(), MF_MT_AUDIO_SAMPLES_PER_SECOND, aac ? 48000 : 16000);
  SetUInt(type.get(), MF_MT_AUDIO_BITS_PER_SAMPLE, 16);
  // The rates follow from the formats: 16000 samples of 2 bytes are 32000 bytes for PCM, and 12000
  // bytes are 96 kbit/s for AAC. The PCM block of 2 bytes is one channel of 16 bits.
  SetUInt(type.get(), MF_MT_AUDIO_AVG_BYTES_PER_SECOND, aac ? 12000 : 32000);
  if (!aac) SetUInt(type.get(), MF_MT_AUDIO_BLOCK_ALIGNMENT, 2);
  return type;
}

ComPtr<IMFSourceReader> MediaFoundation::Reader(const QString& url) {
  IMFSourceReader* raw = nullptr;
  Check(NativeMethods::MFCreateSourceReaderFromURL(reinterpret_cast<LPCWSTR>(url.utf16()), nullptr, &raw));
  auto reader = ComPtr<IMFSourceReader>::Adopt(raw);
  const auto pcm = AudioType(false);
  // Asking for PCM makes the reader decode the stream itself, which is why Samples can count on
  // 16-bit values.
  Check(reader->SetCurrentMediaType(MF_SOURCE_READER_FIRST_AUDIO_STREAM, nullptr, pcm.get()));
  return reader;
}

ComPtr<IMFSample> MediaFoundation::Read(IMFSourceReader* reader, bool& endOfStream) {
  DWORD stream = 0, flags = 0;
  std::int64_t timestamp = 0;
  IMFSample* raw = nullptr;
  Check(reader->ReadSample(MF_SOURCE_READER_FIRST_AUDIO_STREAM, 0, &stream, &flags, &timestamp, &raw));
  endOfStream = (flags & MF_SOURCE_READERF_ENDOFSTREAM) != 0;
  return ComPtr<IMFSample>::Adopt(raw);
}

std::vector<float> MediaFoundation::Samples(IMFSample* sample) {
  IMFMediaBuffer* raw = nullptr;
  Check(sample->ConvertToContiguousBuffer(&raw));
  const auto buffer = ComPtr<IMFMediaBuffer>::Adopt(raw);
  BYTE* data = nullptr;
  DWORD length = 0;
  Check(buffer->Lock(&data, nullptr, &length));
  std::vector<float> samples(length / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    std::int16_t value = 0;
    // Copying the bytes avoids assuming that `data` is aligned for 16-bit access. The division
    // maps -32768 to -1.0 and 32767 to just under 1.0.
    std::memcpy(&value, data + 2 * i, 2);
    samples[i] = static_cast<float>(value) / 32768.0f;
  }
  Check(buffer->Unlock());
  return samples;
}

std::vector<float> MediaFoundation::ReadAll(const QString& url) {
  const auto reader = Reader(url);
  std::vector<float> all;
  for (bool end = false; !end;) {
    const auto sample = Read(reader.get(), end);
    // A read can succeed without a sample, at the end or at a gap in the stream; only `end`
    // decides whether the loop stops.
    if (!sample) continue;
    const auto samples = Samples(sample.get());
    all.insert(all.end(), samples.begin(), samples.end());
  }
  return all;
}
