#pragma once

#include <functional>
#include <memory>
#include <mutex>

// What a registration call answers: disposing it undoes exactly what the call did, once; the
// undo is taken out under a lock, so a second dispose, from any thread, does nothing.
class Registration {
 public:
  explicit Registration(std::function<void()> undo) : undo_(std::move(undo)) {}
  ~Registration() { Dispose(); }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;

  void Dispose() {
    std::function<void()> undo;
    {
      std::lock_guard lock(mu_);
      undo = std::exchange(undo_, nullptr);
    }
    if (undo) undo();
  }

 private:
  std::mutex mu_;
  std::function<void()> undo_;
};

using RegistrationPtr = std::unique_ptr<Registration>;
