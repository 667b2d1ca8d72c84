#pragma once

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <stdexcept>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Foundation/AppFolders.h"
#include "Windows/AudioSource.h"

// The bridge's toy models and spoken audio, as the program's speech tests use them.
inline QString SherpaFixture(const char* name) { return QStringLiteral(PELKO_SHERPA_FIXTURES "/") + QString::fromUtf8(name); }

// A model folder holding the toy transducer under the program's file names.
class ToyModelFolder {
 public:
  ToyModelFolder() {
    for (const char* part : {"encoder", "decoder", "joiner"}) {
      QFile::copy(SherpaFixture((std::string(part) + ".onnx").c_str()),
                  folder_.filePath(QString::fromUtf8(part) + QStringLiteral(".int8.onnx")));
    }
    QFile::copy(SherpaFixture("tokens.txt"), folder_.filePath(QStringLiteral("tokens.txt")));
  }
  QString Path() const { return folder_.path(); }
  QString File(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }
  // Lays the toy model out as the installed recognition model of the data folder.
  void Install() const {
    const QDir models(AppFolders::get_RecognitionModels());
    models.mkpath(QStringLiteral("."));
    for (const char* name : {"encoder.int8.onnx", "decoder.int8.onnx", "joiner.int8.onnx", "tokens.txt"}) {
      QFile::remove(models.filePath(QString::fromLatin1(name)));
      QFile::copy(File(name), models.filePath(QString::fromLatin1(name)));
    }
  }

 private:
  QTemporaryDir folder_;
};

// The samples of a 16-bit PCM mono WAV file.
inline std::vector<float> ReadWav(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  const qsizetype data = bytes.indexOf("data");
  if (data < 0) return {};
  std::uint32_t size = 0;
  std::memcpy(&size, bytes.constData() + data + 4, 4);
  std::vector<float> samples(std::min<std::size_t>(size, static_cast<std::size_t>(bytes.size() - data - 8)) / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    std::int16_t value = 0;
    std::memcpy(&value, bytes.constData() + data + 8 + 2 * i, 2);
    samples[i] = static_cast<float>(value) / 32768.0f;
  }
  return samples;
}

// A capture whose samples the test hands over itself, 10 ms at a time, so that a run sees them at
// the pace it consumes them on any machine; when asked, it fails once everything is handed over.
class SteppedCapture : public SampleCapture {
 public:
  explicit SteppedCapture(std::vector<float> samples, bool failAtEnd = false)
      : samples_(std::move(samples)), failAtEnd_(failAtEnd) {}
  void Start(OnSamples onSamples, OnFailed onFailed) override {
    onSamples_ = std::move(onSamples);
    onFailed_ = std::move(onFailed);
  }
  void Stop() override { stopped_ = true; }
  // Hands over the next 10 ms; false once everything is handed over (or the capture stopped).
  bool Step() {
    if (stopped_ || at_ >= samples_.size()) return false;
    const std::size_t end = std::min(at_ + 160, samples_.size());
    onSamples_(std::vector<float>(samples_.begin() + static_cast<std::ptrdiff_t>(at_),
                                  samples_.begin() + static_cast<std::ptrdiff_t>(end)));
    at_ = end;
    if (at_ == samples_.size() && failAtEnd_ && onFailed_) {
      onFailed_(std::make_exception_ptr(std::runtime_error("устройство пропало")));
    }
    return true;
  }

 private:
  std::vector<float> samples_;
  bool failAtEnd_;
  OnSamples onSamples_;
  OnFailed onFailed_;
  std::size_t at_ = 0;
  bool stopped_ = false;
};
