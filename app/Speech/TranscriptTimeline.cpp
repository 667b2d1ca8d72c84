/*
 * Timing marks are formatted on the calling thread, queued in one process-wide state and passed to
 * the sink by a background thread. That thread exists while at least one Writer lives; lines
 * queued without one wait for the next. The queue, sink and stop flag share one mutex, the writer
 * count and thread another.
 */
#include "Speech/TranscriptTimeline.h"

#include <pthread.h>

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
  bool stopping = false;
  // The writer thread and how many Writer objects keep it; changed under `writersMu` alone.
  std::mutex writersMu;
  int writers = 0;
  std::thread writer;
};

// Never destroyed: marks may come from any thread until the process ends.
State& Shared() {
  static State* state = new State;
  return *state;
}

// Returns a copy so that the sink runs without the mutex held: a slow sink does not block Mark,
// and a sink may call Mark itself.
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
      state.wake.wait(lock, [&] { return !state.lines.empty() || state.stopping; });
      // Stopping alone does not end the loop; the queue must be empty too.
      if (state.lines.empty()) return;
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

TranscriptTimeline::Writer::Writer() {
  State& state = Shared();
  std::lock_guard writers(state.writersMu);
  if (state.writers++ > 0) return;
  {
    std::lock_guard lock(state.mu);
    // Clears the flag left by an earlier shutdown; otherwise the new thread would quit at its
    // first empty queue.
    state.stopping = false;
  }
  state.writer = std::thread([] {
    pthread_setname_np(pthread_self(), "transcript-time");
    WriteLines();
  });
}

TranscriptTimeline::Writer::~Writer() {
  State& state = Shared();
  std::lock_guard writers(state.writersMu);
  if (--state.writers > 0) return;
  {
    std::lock_guard lock(state.mu);
    state.stopping = true;
  }
  state.wake.notify_one();
  // Joined with writersMu still held, so a new Writer cannot start a second thread before this one
  // ends.
  state.writer.join();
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
  // Example: 1234.6 ms prints as "1235" after five spaces. Label and text are filled in together,
  // so a "%3" inside the label stays as it is.
  return QStringLiteral("⏱ t=%1 %2: %3").arg(QString::number(milliseconds, 'f', 0), 9).arg(label, text);
}
