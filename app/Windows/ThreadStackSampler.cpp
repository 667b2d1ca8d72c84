#include "Windows/ThreadStackSampler.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <semaphore.h>
#include <signal.h>
#include <ucontext.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <mutex>

// What one capture hands between the sampling thread and the target's signal handler. The
// handler claims it (Armed → Writing), fills it and posts `done`; a sampler that gave up waiting
// takes it back (Armed → Idle) first, so a late handler never writes into a capture left behind.
struct ThreadStackSampler::Slot {
  enum State : int { Idle, Armed, Writing };
  std::atomic<int> state{Idle};
  sem_t done;
  std::uintptr_t instructionPointer = 0;
  int count = 0;
  std::array<void*, MaxFrames + 2> frames{};

  Slot() { sem_init(&done, 0, 0); }
  ~Slot() { sem_destroy(&done); }
};

namespace {

int SampleSignal() {
  return SIGRTMIN + 5;
}

// The slot of the capture in flight; captures are serialised by `captureMu`.
std::atomic<ThreadStackSampler::Slot*> activeSlot{nullptr};
std::mutex captureMu;

// Runs on the interrupted thread: only async-signal-safe work on memory made beforehand.
void OnSampleSignal(int, siginfo_t*, void* context) {
  int savedErrno = errno;
  ThreadStackSampler::Slot* slot = activeSlot.load();
  int armed = ThreadStackSampler::Slot::Armed;
  if (slot != nullptr && slot->state.compare_exchange_strong(armed, ThreadStackSampler::Slot::Writing)) {
    slot->instructionPointer =
        static_cast<std::uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
    slot->count = backtrace(slot->frames.data(), static_cast<int>(slot->frames.size()));
    sem_post(&slot->done);
  }
  errno = savedErrno;
}

void InstallHandlerOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_sigaction = OnSampleSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SampleSignal(), &action, nullptr);
  });
}

bool WaitAtMost(sem_t* semaphore, int ms) {
  timespec deadline{};
  clock_gettime(CLOCK_REALTIME, &deadline);
  deadline.tv_nsec += static_cast<long>(ms % 1000) * 1'000'000;
  deadline.tv_sec += ms / 1000 + deadline.tv_nsec / 1'000'000'000;
  deadline.tv_nsec %= 1'000'000'000;
  while (sem_timedwait(semaphore, &deadline) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

ThreadStackSampler::ThreadStackSampler(pthread_t target) : target_(target), slot_(std::make_unique<Slot>()) {}

ThreadStackSampler::~ThreadStackSampler() {
  Dispose();
}

std::unique_ptr<ThreadStackSampler> ThreadStackSampler::ForCurrentThread() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return nullptr;
  void* lower = nullptr;
  size_t size = 0;
  int described = pthread_attr_getstack(&attributes, &lower, &size);
  pthread_attr_destroy(&attributes);
  if (described != 0 || size == 0) return nullptr;

  InstallHandlerOnce();
  std::unique_ptr<ThreadStackSampler> sampler(new ThreadStackSampler(pthread_self()));
  // Rehearsal: the first backtrace() loads the unwinder and the first dladdr() binds lazily;
  // neither may happen for the first time inside the signal handler.
  backtrace(sampler->slot_->frames.data(), static_cast<int>(sampler->slot_->frames.size()));
  Describe(reinterpret_cast<std::uintptr_t>(&ThreadStackSampler::ForCurrentThread));
  sampler->slot_->frames.fill(nullptr);
  return sampler;
}

std::vector<std::uintptr_t> ThreadStackSampler::Capture() {
  if (disposed_ || pthread_equal(pthread_self(), target_)) return {};
  std::lock_guard lock(captureMu);
  Slot& slot = *slot_;
  slot.count = 0;
  slot.state = Slot::Armed;
  activeSlot = &slot;
  bool taken = pthread_kill(target_, SampleSignal()) == 0 && WaitAtMost(&slot.done, GuardMs);
  if (!taken) {
    // Gave up: take the slot back unless the handler has just claimed it, then let it finish.
    int armed = Slot::Armed;
    if (!slot.state.compare_exchange_strong(armed, Slot::Idle)) taken = WaitAtMost(&slot.done, GuardMs);
  }
  activeSlot = nullptr;
  slot.state = Slot::Idle;
  if (!taken) return {};

  // The handler's own frames and the signal trampoline come first; the interrupted code starts at
  // the instruction pointer the kernel saved.
  std::vector<std::uintptr_t> addresses{slot.instructionPointer};
  int start = 0;
  while (start < slot.count && reinterpret_cast<std::uintptr_t>(slot.frames[start]) != slot.instructionPointer) {
    ++start;
  }
  start = start < slot.count ? start + 1 : std::min(2, slot.count);
  for (int i = start; i < slot.count && addresses.size() < MaxFrames; ++i) {
    auto address = reinterpret_cast<std::uintptr_t>(slot.frames[i]);
    if (address == 0) break;
    addresses.push_back(address);
  }
  slot.frames.fill(nullptr);
  return addresses;
}

QString ThreadStackSampler::Describe(std::uintptr_t address) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(address), &info) != 0 && info.dli_fname != nullptr && info.dli_fname[0] != 0) {
    QString path = QString::fromLocal8Bit(info.dli_fname);
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    auto offset = address - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    return name + QStringLiteral("+0x") + QString::number(static_cast<qulonglong>(offset), 16);
  }
  return QStringLiteral("0x") + QString::number(static_cast<qulonglong>(address), 16);
}

void ThreadStackSampler::Dispose() {
  disposed_ = true;
}
