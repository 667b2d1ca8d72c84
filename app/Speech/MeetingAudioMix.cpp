#include "Speech/MeetingAudioMix.h"

#include <algorithm>
#include <chrono>
#include <cmath>

MeetingAudioMix::MeetingAudioMix(WriteCallback write, ClockCallback clock, std::int32_t sampleRate)
    : write_(std::move(write)), clock_(std::move(clock)), sampleRate_(sampleRate) {
  worker_ = std::thread([this] { Work(); });
}

MeetingAudioMix::~MeetingAudioMix() {
  try {
    Dispose();
  } catch (...) {
    // A destructor cannot report it; Dispose is where callers hear of it.
  }
}

void MeetingAudioMix::Heard(const std::vector<float>& samples, double atSeconds) {
  const auto start = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::nearbyint(sampleRate_ * atSeconds)));
  std::lock_guard lock(mu_);
  if (disposed_) return;
  queue_.push_back(Chunk{samples, start});
}

void MeetingAudioMix::Dispose() {
  {
    std::lock_guard lock(mu_);
    disposed_ = true;
  }
  if (worker_.joinable()) worker_.join();
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void MeetingAudioMix::Place(const Chunk& chunk) {
  furthest_ = std::max(furthest_, chunk.start + static_cast<std::int64_t>(chunk.samples.size()));
  for (std::size_t index = 0; index < chunk.samples.size(); ++index) {
    const std::int64_t at = chunk.start + static_cast<std::int64_t>(index);
    if (at < position_) continue;  // its span is already written: too late
    auto& block = blocks_[at / kBlock];
    if (block.empty()) block.assign(kBlock, 0.0f);
    block[at % kBlock] += chunk.samples[index];
  }
}

void MeetingAudioMix::WriteUpTo(std::int64_t target) {
  while (position_ < target) {
    const std::int64_t offset = position_ % kBlock;
    const std::int64_t count = std::min(target - position_, kBlock - offset);
    std::vector<float> out(static_cast<std::size_t>(count), 0.0f);
    const auto found = blocks_.find(position_ / kBlock);
    if (found != blocks_.end()) {
      for (std::int64_t i = 0; i < count; ++i) out[i] = std::clamp(found->second[offset + i], -1.0f, 1.0f);
    }
    write_(std::move(out));
    position_ += count;
    if (position_ % kBlock == 0) blocks_.erase(position_ / kBlock - 1);
  }
}

void MeetingAudioMix::Work() {
  try {
    for (;;) {
      std::deque<Chunk> taken;
      bool disposed = false;
      {
        std::lock_guard lock(mu_);
        taken.swap(queue_);
        disposed = disposed_;
      }
      for (const auto& chunk : taken) Place(chunk);
      const double now = clock_();
      const auto target = disposed ? std::max(furthest_, static_cast<std::int64_t>(now * sampleRate_))
                                   : std::max<std::int64_t>(0, static_cast<std::int64_t>((now - 1) * sampleRate_));
      WriteUpTo(target);
      if (disposed) {
        std::lock_guard lock(mu_);
        if (queue_.empty()) return;
        continue;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  } catch (...) {
    failure_ = std::current_exception();
    // A track that cannot be written (a full disk) takes nothing more: what was written stays,
    // and the sound heard from now on is not held in memory for the rest of the meeting.
    std::lock_guard lock(mu_);
    disposed_ = true;
    queue_.clear();
  }
}
