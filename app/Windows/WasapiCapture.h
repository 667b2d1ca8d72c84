#pragma once

#include <QtCore/QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "Foundation/SystemFailureException.h"
#include "Windows/AudioSource.h"
#include "Windows/Win32/CoreAudio.h"

// One opened Windows capture stream delivering mono float 16 kHz samples on a thread of its own.
// Sources that go quiet between sounds (the computer's sound, an application) get a silence
// rate: after 100 ms without a packet, zeros for the time that passed keep the timeline unbroken.
class WasapiCapture final : public SampleCapture {
 public:
  WasapiCapture(ComPtr<IAudioClient> client, QString name, std::int32_t silenceRate);
  ~WasapiCapture() override;

  // A missing callback throws std::invalid_argument naming "onSamples"; a running capture is Busy.
  // `onFailed` hears, on the capture thread, of a capture that ends by a failure rather than by
  // Stop: the device went away, a capture call failed, or the callback threw. It receives a
  // SystemFailureException.
  void Start(OnSamples onSamples, OnFailed onFailed) override;
  // Waits for the capture thread at most a second; one held up longer in its callback is waited for
  // by Dispose.
  void Stop() override;
  // Stops and waits for every capture thread this capture started. The stream stays open: the
  // capture can be started again, and the stream is released with the object.
  void Dispose();

  bool IsRunning() const;
  const QString& Name() const { return name_; }

 private:
  struct Run;
  static void Drain(std::shared_ptr<Run> run);
  static void Join(Run& run);

  ComPtr<IAudioClient> client_;
  QString name_;
  std::int32_t silenceRate_;
  mutable std::mutex mu_;
  std::shared_ptr<Run> run_;
  // Stopped runs whose thread was still held up in its callback.
  std::vector<std::shared_ptr<Run>> ending_;
};
