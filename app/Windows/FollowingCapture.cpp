#include "Windows/FollowingCapture.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "Foundation/AppLog.h"
#include "Foundation/SystemFailureException.h"

namespace {

// Zeros for a gap longer than this would only be a delay the reader has to wade through.
constexpr std::int64_t kLongestGapSamples = 60 * static_cast<std::int64_t>(AudioInterop::kSampleRate);

// The captures whose watch may run. A capture never let go (its owner leaked it) would keep its
// watch asking the system's audio for its source after that is gone at the process's end: the
// watches are stopped first. Made at the first capture's start, after what the watch asks of, so
// it goes before it.
class Watches {
 public:
  static Watches& Instance() {
    static Watches watches;
    return watches;
  }
  ~Watches() {
    std::set<FollowingCapture*> left;
    {
      std::lock_guard lock(mu_);
      left.swap(captures_);
    }
    for (FollowingCapture* capture : left) capture->Stop();
  }
  void Add(FollowingCapture* capture) {
    std::lock_guard lock(mu_);
    captures_.insert(capture);
  }
  void Remove(FollowingCapture* capture) {
    std::lock_guard lock(mu_);
    captures_.erase(capture);
  }

 private:
  std::mutex mu_;
  std::set<FollowingCapture*> captures_;
};

QString Why(const std::exception_ptr& failure) {
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return AppLog::Loggable(error);
  } catch (...) {
  }
  return QStringLiteral("без причины");
}

}  // namespace

FollowingCapture::FollowingCapture(QString name, QString place, std::unique_ptr<SampleCapture> opened, Locate locate,
                                   OpenAt open)
    : name_(std::move(name)), locate_(std::move(locate)), open_(std::move(open)), place_(std::move(place)),
      stream_(std::move(opened)) {
  if (!stream_) throw std::invalid_argument("opened");
}

FollowingCapture::~FollowingCapture() {
  Watches::Instance().Remove(this);
  Stop();
}

void FollowingCapture::Start(OnSamples onSamples, OnFailed onFailed) {
  if (!onSamples) throw std::invalid_argument("onSamples");
  std::shared_ptr<SampleCapture> stream;
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(mu_);
    if (running_) throw SystemFailureException::Busy(QStringLiteral("захват «%1» уже идёт").arg(name_));
    onSamples_ = std::move(onSamples);
    onFailed_ = std::move(onFailed);
    stream = stream_;
    running_ = true;
  }
  {
    std::lock_guard deliver(deliverMu_);
    lastDelivered_ = Clock::now();
  }
  generation = ++generation_;
  Watches::Instance().Add(this);
  StartStream(stream, generation);
  if (watch_.joinable()) watch_.join();
  watch_ = std::thread([this] { Watch(); });
}

void FollowingCapture::Stop() {
  std::shared_ptr<SampleCapture> stream;
  {
    std::lock_guard lock(mu_);
    running_ = false;
    stream = stream_;
  }
  wake_.notify_all();
  ++generation_;
  if (watch_.joinable()) {
    // Stopped from the watch itself (by the reader told of the failure): it ends right after.
    if (watch_.get_id() == std::this_thread::get_id()) {
      watch_.detach();
    } else {
      watch_.join();
    }
  }
  if (stream) stream->Stop();
}

void FollowingCapture::StartStream(const std::shared_ptr<SampleCapture>& stream, std::uint64_t generation) {
  try {
    stream->Start([this, generation](std::vector<float> samples) { Deliver(generation, std::move(samples)); },
                  [this, generation](std::exception_ptr failure) { Lost(generation, std::move(failure)); });
  } catch (...) {
    Lost(generation, std::current_exception());
  }
}

void FollowingCapture::Deliver(std::uint64_t generation, std::vector<float> samples) {
  std::lock_guard deliver(deliverMu_);
  if (generation != generation_) return;
  lastDelivered_ = Clock::now();
  onSamples_(std::move(samples));
}

void FollowingCapture::Lost(std::uint64_t generation, std::exception_ptr failure) {
  if (generation != generation_) return;
  {
    std::lock_guard lock(mu_);
    if (!failure_) failure_ = std::move(failure);
  }
  wake_.notify_all();
}

std::unique_ptr<SampleCapture> FollowingCapture::Reopen(const std::optional<QString>& place) {
  if (!place) return nullptr;
  try {
    return open_(*place);
  } catch (const std::exception& error) {
    AppLog::Note(QStringLiteral("захват «%1» не открылся заново: %2").arg(name_, AppLog::Loggable(error)));
  }
  return nullptr;
}

void FollowingCapture::Watch() {
  // When the stream failed; the epoch while it has not.
  Clock::time_point goneSince{};
  std::unique_lock lock(mu_);
  while (running_) {
    wake_.wait_for(lock, kLookEvery, [this] { return !running_ || failure_; });
    if (!running_) return;
    const bool failed = failure_ != nullptr;
    const QString current = place_;
    lock.unlock();
    std::optional<QString> place;
    try {
      place = locate_(current);
    } catch (const std::exception&) {
      // Nowhere for now: the next look asks again.
    }
    std::unique_ptr<SampleCapture> reopened = place && (failed || *place != current) ? Reopen(place) : nullptr;
    lock.lock();
    if (!running_) return;
    if (reopened) {
      AppLog::Note(failed ? QStringLiteral("захват «%1» сорвался и открылся заново").arg(name_)
                          : QStringLiteral("источник «%1» переехал — захват открыт на новом месте").arg(name_));
      const std::shared_ptr<SampleCapture> left = std::exchange(stream_, std::move(reopened));
      const std::shared_ptr<SampleCapture> stream = stream_;
      place_ = *place;
      failure_ = nullptr;
      goneSince = {};
      lock.unlock();
      const std::uint64_t generation = ++generation_;
      left->Stop();
      {
        // The time between the two streams, as the silence it was to the reader.
        std::lock_guard deliver(deliverMu_);
        const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastDelivered_);
        const std::int64_t zeros =
            std::min(kLongestGapSamples, gap.count() * static_cast<std::int64_t>(AudioInterop::kSampleRate) / 1000);
        lastDelivered_ = Clock::now();
        if (generation == generation_ && zeros > 0) onSamples_(std::vector<float>(static_cast<std::size_t>(zeros), 0.0f));
      }
      StartStream(stream, generation);
      lock.lock();
      continue;
    }
    if (!failed) continue;
    const Clock::time_point now = Clock::now();
    if (goneSince == Clock::time_point{}) goneSince = now;
    if (now - goneSince < kGoneFor) continue;
    AppLog::Note(QStringLiteral("захват «%1» не ожил: %2").arg(name_, Why(failure_)));
    const std::exception_ptr failure = failure_;
    const OnFailed told = onFailed_;
    running_ = false;
    lock.unlock();
    ++generation_;
    if (told) told(failure);
    return;
  }
}
