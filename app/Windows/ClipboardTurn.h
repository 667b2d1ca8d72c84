#pragma once

#include <QtCore/QMetaObject>
#include <QtCore/QObject>

#include <coroutine>
#include <memory>

// The program's pastes take turns at the clipboard: each one saves what the user had there and
// gives it back before the next one saves, so two pastes never stand on each other's text. Used on
// the UI thread only.
class ClipboardTurn {
 public:
  // Bound to `owner`, the object whose task takes the turn: when the owner goes first (its task left
  // waiting for good, as at the program's end), the turn, or its place in the queue, goes with it.
  explicit ClipboardTurn(QObject* owner);
  // Leaves the turn, or the queue for it, when the owner's task ends however it ends.
  ~ClipboardTurn();
  ClipboardTurn(const ClipboardTurn&) = delete;
  ClipboardTurn& operator=(const ClipboardTurn&) = delete;

  // `co_await turn.Take()`: resumes once every paste before this one has left its turn.
  struct Awaiter {
    ClipboardTurn& turn;
    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> waiting);
    void await_resume() const {}
  };
  Awaiter Take() { return Awaiter{*this}; }
  // Whether no paste of the program holds the clipboard or waits for it.
  static bool AllFree();

 private:
  void HandOver();
  void Leave();

  std::coroutine_handle<> waiting_;
  // False once the owner is gone: a resumption already on its way finds it so and does nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool queued_ = false;
  bool holds_ = false;
  QMetaObject::Connection ownerGone_;
};
