#include "Windows/ClipboardTurn.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <algorithm>
#include <deque>

namespace {

struct Turns {
  bool taken = false;
  std::deque<ClipboardTurn*> queue;
};

Turns& Shared() {
  static Turns turns;
  return turns;
}

}  // namespace

bool ClipboardTurn::Awaiter::await_ready() const {
  Turns& turns = Shared();
  if (turns.taken) return false;
  turns.taken = true;
  turn.holds_ = true;
  return true;
}

void ClipboardTurn::Awaiter::await_suspend(std::coroutine_handle<> waiting) {
  turn.waiting_ = waiting;
  turn.queued_ = true;
  Shared().queue.push_back(&turn);
}

bool ClipboardTurn::AllFree() {
  const Turns& turns = Shared();
  return !turns.taken && turns.queue.empty();
}

ClipboardTurn::ClipboardTurn(QObject* owner)
    : ownerGone_(QObject::connect(owner, &QObject::destroyed, [this] { Leave(); })) {}

ClipboardTurn::~ClipboardTurn() {
  QObject::disconnect(ownerGone_);
  Leave();
}

void ClipboardTurn::Leave() {
  *alive_ = false;
  Turns& turns = Shared();
  if (queued_) {
    queued_ = false;
    turns.queue.erase(std::remove(turns.queue.begin(), turns.queue.end(), this), turns.queue.end());
    return;
  }
  if (holds_) {
    holds_ = false;
    HandOver();
  }
}

void ClipboardTurn::HandOver() {
  Turns& turns = Shared();
  if (turns.queue.empty()) {
    turns.taken = false;
    return;
  }
  ClipboardTurn* next = turns.queue.front();
  turns.queue.pop_front();
  next->queued_ = false;
  next->holds_ = true;
  // Resumed from the loop, not from inside the task that is ending here.
  QTimer::singleShot(0, QCoreApplication::instance(), [alive = next->alive_, waiting = next->waiting_] {
    if (*alive) waiting.resume();
  });
}
