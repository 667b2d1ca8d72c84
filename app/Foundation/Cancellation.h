#pragma once

#include <QtCore/QTimer>

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

// The failure of work that was cancelled (by its caller or by a time-out).
class OperationCanceledException : public std::exception {
 public:
  const char* what() const noexcept override { return "операция отменена"; }
};

namespace detail {
struct CancellationState;
}

// The caller's side of a cancellation: whether it was asked for, and callbacks run when it is.
// A default token is never cancelled.
class CancellationToken {
 public:
  CancellationToken() = default;

  bool IsCancellationRequested() const;
  void ThrowIfCancellationRequested() const;

  // Runs `callback` once on cancellation (at once when already cancelled), on the thread that
  // cancels, until the returned registration is destroyed.
  class Registration {
   public:
    Registration() = default;
    Registration(Registration&&) noexcept = default;
    Registration& operator=(Registration&&) noexcept;
    ~Registration();

   private:
    friend class CancellationToken;
    void Release();
    std::weak_ptr<detail::CancellationState> state_;
    std::uint64_t id_ = 0;
  };
  [[nodiscard]] Registration Register(std::function<void()> callback) const;

 private:
  friend class CancellationSource;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::CancellationState> state_;
};

// The owner's side: cancels its token, optionally after a time, and follows a linked token.
class CancellationSource {
 public:
  CancellationSource();
  // Cancelled too when `linked` is.
  explicit CancellationSource(const CancellationToken& linked);
  CancellationSource(const CancellationSource&) = delete;
  CancellationSource& operator=(const CancellationSource&) = delete;

  CancellationToken Token() const { return CancellationToken(state_); }
  void Cancel();
  // Cancels after `milliseconds` on the event loop of the calling thread.
  void CancelAfter(int milliseconds);

 private:
  std::shared_ptr<detail::CancellationState> state_;
  CancellationToken::Registration linked_;
  std::unique_ptr<QTimer> timer_;
};
