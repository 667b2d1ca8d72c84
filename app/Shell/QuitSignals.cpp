/*
 * Carries SIGTERM and SIGINT out of the signal handler, where little may be called, into the Qt
 * event loop through a pipe.
 */
#include "Shell/QuitSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {

int pipeEnds[2] = {-1, -1};

void Heard(int) {
  // write may change errno, and the interrupted code may be about to read it.
  const int saved = errno;
  const char byte = 'q';
  [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
  errno = saved;
}

void Handle(int signal, void (*handler)(int)) {
  struct sigaction action{};
  action.sa_handler = handler;
  ::sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

QuitSignals::QuitSignals(std::function<void()> onQuit) : onQuit_(std::move(onQuit)) {
  // Without a pipe neither handler is installed, so both signals keep the handling they had.
  if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
    char bytes[16];
    // Emptied before the callback, so signals that pile up make one call; the non-blocking read
    // ends the loop.
    while (::read(pipeEnds[0], bytes, sizeof(bytes)) > 0) {
    }
    if (onQuit_) onQuit_();
  });
  Handle(SIGTERM, &Heard);
  Handle(SIGINT, &Heard);
}

QuitSignals::~QuitSignals() {
  if (!notifier_) return;
  // Default handling returns before the pipe closes, or a late signal would write to a closed or
  // reused descriptor.
  Handle(SIGTERM, SIG_DFL);
  Handle(SIGINT, SIG_DFL);
  notifier_.reset();
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
  pipeEnds[0] = pipeEnds[1] = -1;
}
