#pragma once

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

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

// A capture that plays samples from its own thread in 10 ms chunks, ten times faster than real
// time, and then
// stays silent (or fails, when told to), as a microphone that went away would.
class PlayedCapture : public SampleCapture {
 public:
  explicit PlayedCapture(std::vector<float> samples, bool failAtEnd = false)
      : samples_(std::move(samples)), failAtEnd_(failAtEnd) {}
  ~PlayedCapture() override {
    if (thread_.joinable()) thread_.join();
  }
  void Start(OnSamples onSamples, OnFailed onFailed) override {
    thread_ = std::thread([this, onSamples = std::move(onSamples), onFailed = std::move(onFailed)] {
      for (std::size_t at = 0; at < samples_.size() && !stopped_; at += 160) {
        onSamples(std::vector<float>(samples_.begin() + static_cast<std::ptrdiff_t>(at),
                                     samples_.begin() + static_cast<std::ptrdiff_t>(std::min(at + 160, samples_.size()))));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      if (failAtEnd_ && onFailed) onFailed(std::make_exception_ptr(std::runtime_error("устройство пропало")));
      done_ = true;
    });
  }
  void Stop() override { stopped_ = true; }
  bool Done() const { return done_; }

 private:
  std::vector<float> samples_;
  bool failAtEnd_;
  std::thread thread_;
  std::atomic<bool> stopped_{false};
  std::atomic<bool> done_{false};
};
