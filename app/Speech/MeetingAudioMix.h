#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// Mixes a meeting's two channels into one continuous track on the meeting's clock. Chunks are
// placed at the moment they were heard; the track is written one second behind the clock, so a
// late chunk of either channel is still mixed in. Chunks later than that are dropped.
class MeetingAudioMix {
 public:
  using WriteCallback = std::function<void(std::vector<float>)>;
  using ClockCallback = std::function<double()>;  // seconds since the meeting began

  MeetingAudioMix(WriteCallback write, ClockCallback clock, std::int32_t sampleRate);
  ~MeetingAudioMix();
  MeetingAudioMix(const MeetingAudioMix&) = delete;
  MeetingAudioMix& operator=(const MeetingAudioMix&) = delete;

  // Any thread; ignored after disposal or a failed write.
  void Heard(const std::vector<float>& samples, double atSeconds);
  // Writes everything heard and everything up to the clock, then ends the worker; a failure of
  // the write callback comes out here.
  void Dispose();

 private:
  static constexpr std::int64_t kBlock = 1600;
  struct Chunk {
    std::vector<float> samples;
    std::int64_t start = 0;
  };
  void Work();
  void Place(const Chunk& chunk);
  void WriteUpTo(std::int64_t target);

  WriteCallback write_;
  ClockCallback clock_;
  std::int32_t sampleRate_;
  std::mutex mu_;
  std::deque<Chunk> queue_;
  bool disposed_ = false;
  // The worker's own.
  std::map<std::int64_t, std::vector<float>> blocks_;
  std::int64_t position_ = 0;
  std::int64_t furthest_ = 0;
  std::exception_ptr failure_;
  std::thread worker_;
};
