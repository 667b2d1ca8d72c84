/*
 * Starts the inner capture on construction and queues its chunks until a consumer takes over. One
 * lock covers the queue, the failure and the consumer, so samples keep their order across the
 * handover.
 */
#include "Speech/BufferedCapture.h"

#include <stdexcept>

#include "Foundation/SystemFailureException.h"

// The limit counts samples: at a rate of 16000 it is 192000. The callbacks hold this object's
// address, so they may run only while it lives.
BufferedCapture::BufferedCapture(std::shared_ptr<SampleCapture> inner, std::int32_t sampleRate)
    : inner_(std::move(inner)), limit_(static_cast<std::int64_t>(sampleRate) * 12) {
  if (!inner_) throw std::invalid_argument("inner");
  inner_->Start([this](std::vector<float> chunk) { Receive(std::move(chunk)); },
                [this](std::exception_ptr failure) { Fail(std::move(failure)); });
}

// The consumer is called with the lock held, so it must not call Start or Buffered from inside.
void BufferedCapture::Receive(std::vector<float> chunk) {
  const std::lock_guard guard(lock_);
  if (consumer_) {
    consumer_(std::move(chunk));
    return;
  }
  // The last chunk kept may pass the limit; after it everything is dropped.
  if (buffered_ < limit_) {
    // With a limit of 192000 and 191900 kept, a chunk of 480 is still taken whole; the next is
    // dropped.
    buffered_ += static_cast<std::int64_t>(chunk.size());
    queue_.push_back(std::move(chunk));
  } else {
    overflowed_ = true;
  }
}

void BufferedCapture::Fail(std::exception_ptr failure) {
  const std::lock_guard guard(lock_);
  if (consumerFailed_) {
    consumerFailed_(std::move(failure));
  } else {
    failure_ = std::move(failure);
  }
}

void BufferedCapture::Start(OnSamples onSamples, OnFailed onFailed) {
  if (!onSamples) throw std::invalid_argument("onSamples");
  const std::lock_guard guard(lock_);
  if (consumer_) throw SystemFailureException::Busy(QStringLiteral("буфер захвата уже разобран"));
  // Under the lock, so no live chunk can come between the replayed ones.
  for (auto& chunk : queue_) onSamples(std::move(chunk));
  queue_.clear();
  buffered_ = 0;
  // An earlier failure is reported after the replay, so the consumer first gets everything heard
  // before it.
  if (failure_ && onFailed) onFailed(failure_);
  consumer_ = std::move(onSamples);
  consumerFailed_ = std::move(onFailed);
}

void BufferedCapture::Stop() { inner_->Stop(); }

// After the handover the count is 0, but the overflow mark stays.
std::pair<std::int64_t, bool> BufferedCapture::Buffered() {
  const std::lock_guard guard(lock_);
  return {buffered_, overflowed_};
}
