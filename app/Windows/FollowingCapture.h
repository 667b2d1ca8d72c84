#pragma once

#include <QtCore/QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "Windows/AudioSource.h"

// A capture that keeps hearing its source when the system moves it: a microphone unplugged and
// plugged back (or another one left), the default output device changed, an application that came
// back as a new process. A watch looks every quarter second where the source is now; when that
// differs from where the stream reads, or the stream failed, it opens the source there and goes on
// delivering, with zeros for the time between. Only a source that stays gone for two seconds ends
// the capture with the stream's failure.
class FollowingCapture final : public SampleCapture {
 public:
  // Where the source is now (an endpoint id, a process id), given where the stream reads; none
  // while it is nowhere. May throw: counted as nowhere.
  using Locate = std::function<std::optional<QString>(const QString& current)>;
  // Opens the source at a place; not started.
  using OpenAt = std::function<std::unique_ptr<SampleCapture>(const QString& place)>;

  static constexpr std::chrono::milliseconds kLookEvery{250};
  static constexpr std::chrono::milliseconds kGoneFor{2000};

  FollowingCapture(QString name, QString place, std::unique_ptr<SampleCapture> opened, Locate locate, OpenAt open);
  ~FollowingCapture() override;

  void Start(OnSamples onSamples, OnFailed onFailed) override;
  void Stop() override;

 private:
  using Clock = std::chrono::steady_clock;

  void Watch();
  void StartStream(const std::shared_ptr<SampleCapture>& stream, std::uint64_t generation);
  void Deliver(std::uint64_t generation, std::vector<float> samples);
  void Lost(std::uint64_t generation, std::exception_ptr failure);
  // Opens the source where it is now; none when it is nowhere or does not open.
  std::unique_ptr<SampleCapture> Reopen(const std::optional<QString>& place);

  QString name_;
  Locate locate_;
  OpenAt open_;
  OnSamples onSamples_;
  OnFailed onFailed_;

  std::mutex mu_;
  std::condition_variable wake_;
  bool running_ = false;
  QString place_;
  std::shared_ptr<SampleCapture> stream_;
  std::exception_ptr failure_;
  std::thread watch_;

  // Deliveries of a stream left behind are dropped; one delivery at a time reaches the reader.
  std::mutex deliverMu_;
  std::atomic<std::uint64_t> generation_{0};
  Clock::time_point lastDelivered_;
};
