#pragma once

#include <QtCore/QString>

#include <cstdint>

// Where the program's services and model files live, kept in one place.
namespace NetworkSettings {

// The account service; the session cookies belong to this address.
inline QString ApiBaseAddress() { return QStringLiteral("https://api.pelkovox.app"); }

// The default recognition archive and its pinned size and SHA-256.
inline QString RecognitionArchiveUrl() {
  return QStringLiteral(
      "https://github.com/k2-fsa/sherpa-onnx/releases/download/asr-models/"
      "sherpa-onnx-nemo-parakeet-tdt-0.6b-v3-int8.tar.bz2");
}
inline QString RecognitionArchiveName() { return QStringLiteral("sherpa-onnx-nemo-parakeet-tdt-0.6b-v3-int8.tar.bz2"); }
inline constexpr std::int64_t RecognitionArchiveBytes = 487211443;
inline QString RecognitionArchiveSha256() {
  return QStringLiteral("1495e91b59d7fc53ddca91f3431758ec99f8fa253fdb0e1e851be0f72b14b0f9");
}

}  // namespace NetworkSettings
