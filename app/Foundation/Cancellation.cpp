/*
 * Shares one locked state among a source, its tokens and their registrations. Cancelling sets the
 * flag and takes the callbacks out under the lock, then runs them in id order, which is the order
 * of registration. Registrations and linked sources' callbacks hold the state weakly, so neither
 * keeps it alive.
 */
#include "Foundation/Cancellation.h"

#include <vector>

namespace detail {

struct CancellationState {
  std::mutex lock;
  bool cancelled = false;
  std::uint64_t nextId = 1;
  std::map<std::uint64_t, std::function<void()>> callbacks;

  void Cancel() {
    std::map<std::uint64_t, std::function<void()>> due;
    {
      std::lock_guard guard(lock);
      if (cancelled) return;
      cancelled = true;
      due.swap(callbacks);
    }
    // Run without the lock: a callback may register or release on this state, and the mutex is not
    // recursive.
    for (auto& [id, callback] : due) callback();
  }
};

}  // namespace detail

bool CancellationToken::IsCancellationRequested() const {
  if (!state_) return false;
  std::lock_guard guard(state_->lock);
  return state_->cancelled;
}

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationToken::Registration CancellationToken::Register(std::function<void()> callback) const {
  Registration registration;
  if (!state_) return registration;
  {
    std::lock_guard guard(state_->lock);
    if (!state_->cancelled) {
      registration.state_ = state_;
      registration.id_ = state_->nextId++;
      state_->callbacks.emplace(registration.id_, std::move(callback));
      return registration;
    }
  }
  // Already cancelled: run here, outside the lock, and return an empty registration with nothing
  // to release.
  callback();
  return registration;
}

CancellationToken::Registration& CancellationToken::Registration::operator=(Registration&& other) noexcept {
  if (this != &other) {
    // The old callback must go first, or its id would be overwritten and it could no longer be
    // removed.
    Release();
    state_ = std::move(other.state_);
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

CancellationToken::Registration::~Registration() { Release(); }

void CancellationToken::Registration::Release() {
  if (auto state = state_.lock()) {
    std::lock_guard guard(state->lock);
    // Erases nothing once cancellation has taken the callbacks, and does not wait for one that is
    // running.
    state->callbacks.erase(id_);
  }
  state_.reset();
}

CancellationSource::CancellationSource() : state_(std::make_shared<detail::CancellationState>()) {}

CancellationSource::CancellationSource(const CancellationToken& linked) : CancellationSource() {
  linked_ = linked.Register([state = std::weak_ptr(state_)] {
    if (auto alive = state.lock()) alive->Cancel();
  });
}

void CancellationSource::Cancel() { state_->Cancel(); }

void CancellationSource::CancelAfter(int milliseconds) {
  // Replacing the timer drops a pending one, so the last call sets the time.
  timer_ = std::make_unique<QTimer>();
  timer_->setSingleShot(true);
  QObject::connect(timer_.get(), &QTimer::timeout, [state = std::weak_ptr(state_)] {
    if (auto alive = state.lock()) alive->Cancel();
  });
  timer_->start(milliseconds);
}
