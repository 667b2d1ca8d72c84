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

// The maker's host of static content: catalogues, model manifests and model files.
inline QString ContentHost() { return QStringLiteral("content.pelkovox.app"); }

// The small document that links to the current manifest of the tuned recognition model.
inline QString RecognitionRegistryUrl() {
  return QStringLiteral("https://") + ContentHost() + QStringLiteral("/recognition/parakeet-onnx.json");
}

// The public page of the recognition model before conversion; the credits texts link to the same.
inline QString RecognitionOriginalPage() { return QStringLiteral("https://huggingface.co/nvidia/parakeet-tdt-0.6b-v3"); }

// The source project of the voice-activity model.
inline QString VoiceActivitySourcePage() { return QStringLiteral("https://github.com/snakers4/silero-vad"); }

}  // namespace NetworkSettings
