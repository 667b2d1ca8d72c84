#include "Speech/TranscriptTimeline.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct State {
  Clock::time_point origin = Clock::now();
  std::mutex mu;
  std::condition_variable wake;
  std::deque<QString> lines;
  TranscriptTimeline::SinkCallback sink;
  std::atomic<bool> writerStarted{false};
};

// Never destroyed: the writer thread may still wait on it while the process exits.
State& Shared() {
  static State* state = new State;
  return *state;
}

TranscriptTimeline::SinkCallback CurrentSink() {
  State& state = Shared();
  std::lock_guard lock(state.mu);
  return state.sink;
}

void WriteLines() {
  State& state = Shared();
  for (;;) {
    QString line;
    {
      std::unique_lock lock(state.mu);
      state.wake.wait(lock, [&] { return !state.lines.empty(); });
      line = std::move(state.lines.front());
      state.lines.pop_front();
    }
    if (const auto sink = CurrentSink()) sink(line);
  }
}

}  // namespace

double TranscriptTimeline::Now() {
  return std::chrono::duration<double, std::milli>(Clock::now() - Shared().origin).count();
}

void TranscriptTimeline::Mark(const QString& label, const QString& text) { Mark(Now(), label, text); }

void TranscriptTimeline::Mark(double milliseconds, const QString& label, const QString& text) {
  State& state = Shared();
  if (!HasSink()) return;
  QString line = Line(milliseconds, label, text);
  {
    std::lock_guard lock(state.mu);
    state.lines.push_back(std::move(line));
  }
  state.wake.notify_one();
}

void TranscriptTimeline::StartWriter() {
  if (Shared().writerStarted.exchange(true)) return;
  // The writer lives as long as the process: it only ever waits for the next line.
  std::thread([] {
    pthread_setname_np(pthread_self(), "transcript-time");
    WriteLines();
  }).detach();
}

void TranscriptTimeline::SetSink(SinkCallback sink) {
  State& state = Shared();
  std::lock_guard lock(state.mu);
  state.sink = std::move(sink);
}

bool TranscriptTimeline::HasSink() {
  State& state = Shared();
  std::lock_guard lock(state.mu);
  return static_cast<bool>(state.sink);
}

QString TranscriptTimeline::Line(double milliseconds, const QString& label, const QString& text) {
  return QStringLiteral("⏱ t=%1 %2: %3").arg(QString::number(milliseconds, 'f', 0), 9).arg(label, text);
}
