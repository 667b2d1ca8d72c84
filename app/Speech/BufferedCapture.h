#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>

#include "Windows/AudioSource.h"

// Starts a capture at once and keeps up to twelve seconds of what it hears until the consumer
// arrives, then hands that over first: the first words of a dictation survive the recogniser's
// warm-up.
class BufferedCapture : public SampleCapture {
 public:
  BufferedCapture(std::shared_ptr<SampleCapture> inner, std::int32_t sampleRate);

  // Replays what was kept, then forwards; a second start fails as Busy.
  void Start(OnSamples onSamples, OnFailed onFailed) override;
  void Stop() override;
  // Samples kept so far and whether some had to be dropped.
  std::pair<std::int64_t, bool> Buffered();

 private:
  void Receive(std::vector<float> chunk);
  void Fail(std::exception_ptr failure);

  std::shared_ptr<SampleCapture> inner_;
  std::mutex lock_;
  std::deque<std::vector<float>> queue_;
  std::int64_t buffered_ = 0;
  std::int64_t limit_;
  bool overflowed_ = false;
  std::exception_ptr failure_;
  OnSamples consumer_;
  OnFailed consumerFailed_;
};
