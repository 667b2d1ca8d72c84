#include "Speech/MeetingAudioEncoding.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUuid>

#include <filesystem>
#include <ios>

#include "Speech/GrowingWave.h"
#include "Windows/MediaFoundation.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

std::filesystem::path FsPath(const QString& path) { return std::filesystem::path(path.toStdString()); }

QString Extension(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toLower();
}

}  // namespace

void MeetingAudioEncoding::RemoveTemporary(const QString& path) {
  if (QFileInfo::exists(path)) QFile::remove(path);
}

void MeetingAudioEncoding::Encode(const QString& source, const QString& target) {
  const MediaFoundation::Started started;
  const auto reader = MediaFoundation::Reader(source);
  const auto aac = MediaFoundation::AudioType(true);
  const auto pcm = MediaFoundation::AudioType(false);
  IMFSinkWriter* raw = nullptr;
  MediaFoundation::Check(
      NativeMethods::MFCreateSinkWriterFromURL(reinterpret_cast<LPCWSTR>(target.utf16()), nullptr, nullptr, &raw));
  const auto writer = ComPtr<IMFSinkWriter>::Adopt(raw);
  DWORD stream = 0;
  MediaFoundation::Check(writer->AddStream(aac.get(), &stream));
  MediaFoundation::Check(writer->SetInputMediaType(stream, pcm.get(), nullptr));
  MediaFoundation::Check(writer->BeginWriting());
  for (bool end = false; !end;) {
    const auto sample = MediaFoundation::Read(reader.get(), end);
    if (sample) MediaFoundation::Check(writer->WriteSample(stream, sample.get()));
  }
  MediaFoundation::Check(writer->Finalize());
}

QString MeetingAudioEncoding::ToAac(const QString& wavPath, const LogCallback& log) {
  const QFileInfo wav(wavPath);
  const QString result = wav.path() + QLatin1Char('/') + wav.completeBaseName() + QStringLiteral(".m4a");
  const QString temporary = result + QStringLiteral(".writing.m4a");
  QString answer = result;
  try {
    Encode(wavPath, temporary);
    std::filesystem::rename(FsPath(temporary), FsPath(result));
  } catch (const ComException& failure) {
    if (log) log(QStringLiteral("AAC недоступен, оставлен WAV: ") + QString::fromUtf8(failure.what()));
    answer = wavPath;
  } catch (const std::system_error& failure) {
    if (log) log(QStringLiteral("AAC недоступен, оставлен WAV: ") + QString::fromUtf8(failure.what()));
    answer = wavPath;
  }
  RemoveTemporary(temporary);
  return answer;
}

void MeetingAudioEncoding::Export(const QString& source, const QString& target) {
  if (QFileInfo(source).absoluteFilePath().compare(QFileInfo(target).absoluteFilePath(), Qt::CaseInsensitive) == 0) {
    return;
  }
  const QString extension = Extension(target);
  if (extension != QStringLiteral(".wav") && extension != QStringLiteral(".m4a")) {
    throw std::ios_base::failure("неизвестный формат аудио");
  }
  const QString temporary =
      target + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128) + extension;
  try {
    if (Extension(source) == extension) {
      std::filesystem::copy_file(FsPath(source), FsPath(temporary), std::filesystem::copy_options::overwrite_existing);
      // The sound of a meeting still recording: its header tells no sound until the recording
      // ends, so the copy gets the sizes of what it holds.
      if (extension == QStringLiteral(".wav")) GrowingWave::Repair(temporary);
    } else if (extension == QStringLiteral(".m4a")) {
      Encode(source, temporary);
    } else {
      const MediaFoundation::Started started;
      const auto samples = MediaFoundation::ReadAll(source);
      GrowingWave wave(temporary, 16000);
      wave.Append(samples);
      wave.Dispose();
    }
    std::filesystem::rename(FsPath(temporary), FsPath(target));
  } catch (...) {
    RemoveTemporary(temporary);
    throw;
  }
  RemoveTemporary(temporary);
}

WaveFile::Audio MeetingAudioEncoding::ReadAudio(const QString& path) {
  if (Extension(path) == QStringLiteral(".wav")) return WaveFile::Read(path);
  const MediaFoundation::Started started;
  return WaveFile::Audio{MediaFoundation::ReadAll(path), 16000};
}
