/*
 * Detects a silent UI thread and writes its stack to a report file. The loop thread posts a probe
 * event at each tick; the UI thread answers by handling it in event(), which moves lastAnswer
 * forward, and the policy compares the two times to decide when a report is due. Both threads work
 * on one Shared block under its mutex, and the loop holds that block by shared pointer. Start and
 * Stop bracket the loop thread, and a stopped watchdog can be started again.
 */
#include "Shell/HangWatchdog.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtCore/QThread>

#include <time.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <stdexcept>

#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Speech/FailureTypeName.h"
#include "Windows/MachineFacts.h"
#include "Windows/ThreadStackSampler.h"

namespace {

// A registered type cannot collide with Qt's own events or with other types registered the same
// way.
const QEvent::Type ProbeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

// Everything the loop and the UI thread share, under one lock.
struct HangWatchdog::Shared {
  std::mutex mu;
  // Wakes the loop from its wait between ticks when the watchdog stops.
  std::condition_variable wake;
  HangWatchdogPolicy policy;
  std::function<double()> clock;
  bool stopped = true;
  double lastAnswer = 0;
  std::optional<double> lastSample;
  std::optional<double> previousProbe;
  std::unique_ptr<ThreadStackSampler> sampler;
  QString folder;
  // The UI thread's receiver of the probes; cleared when the watchdog goes.
  HangWatchdog* owner = nullptr;
};

HangWatchdog& HangWatchdog::Instance() {
  // Nothing here deletes this object, so its destructor does not end the loop at program exit;
  // Stop has to be called for that.
  static HangWatchdog* watchdog = new HangWatchdog(AppFolders::InRoot(QStringLiteral("hangs")));
  return *watchdog;
}

HangWatchdog::HangWatchdog(QString folder, std::function<double()> clock)
    : shared_(std::make_shared<Shared>()) {
  shared_->clock = std::move(clock);
  shared_->folder = std::move(folder);
  shared_->owner = this;
}

HangWatchdog::~HangWatchdog() {
  // The loop has ended before owner is cleared, so no probe can be posted to a half-destroyed
  // object.
  Stop();
  std::lock_guard lock(shared_->mu);
  shared_->owner = nullptr;
}

double HangWatchdog::BootSeconds() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  // For example, 12 s and 500000000 ns give 12.5.
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void HangWatchdog::Start() {
  {
    std::lock_guard lock(shared_->mu);
    if (!shared_->stopped) return;
    shared_->stopped = false;
    // Counting starts from now; otherwise the time spent stopped would look like silence of the UI
    // thread.
    shared_->lastAnswer = shared_->clock();
    shared_->lastSample.reset();
    shared_->previousProbe.reset();
    // The sampler is bound to the thread that calls Start first and is kept over later restarts,
    // hence the rule to call it on the UI thread.
    if (!shared_->sampler) shared_->sampler = ThreadStackSampler::ForCurrentThread();
  }
  loop_.reset(QThread::create(&HangWatchdog::Loop, shared_));
  loop_->setObjectName(QStringLiteral("pelkovox.hang-watchdog"));
  loop_->start();
}

void HangWatchdog::Stop() {
  {
    std::lock_guard lock(shared_->mu);
    // Set under the lock, so the loop cannot check the flag, miss the notification and then sleep
    // out a whole tick.
    shared_->stopped = true;
  }
  shared_->wake.notify_all();
  if (loop_) {
    loop_->wait();
    loop_.reset();
  }
}

void HangWatchdog::MarkAnswered() {
  std::lock_guard lock(shared_->mu);
  shared_->lastAnswer = shared_->clock();
}

bool HangWatchdog::event(QEvent* event) {
  if (event->type() != ProbeEvent) return QObject::event(event);
  MarkAnswered();
  return true;
}

void HangWatchdog::Loop(std::shared_ptr<Shared> shared) {
  const auto tick = std::chrono::duration<double>(shared->policy.TickInterval);
  while (true) {
    double now = 0;
    bool sample = false;
    double unanswered = 0;
    {
      std::lock_guard lock(shared->mu);
      if (shared->stopped || shared->owner == nullptr) return;
      now = shared->clock();
      // Posted at the highest priority, so the probe runs before other queued work.
      QCoreApplication::postEvent(shared->owner, new QEvent(ProbeEvent), Qt::HighEventPriority);
      // Judged before previousProbe is overwritten, so the policy sees the time of the tick before
      // this one and can tell how long the loop itself was away.
      sample = shared->policy.ShouldSample(now, shared->lastAnswer, shared->lastSample, shared->previousProbe);
      unanswered = now - shared->lastAnswer;
      shared->previousProbe = now;
    }
    // Called with the lock released, because Sample takes the same non-recursive mutex itself.
    if (sample) Sample(*shared, unanswered);
    std::unique_lock lock(shared->mu);
    shared->wake.wait_for(lock, tick, [&] { return shared->stopped; });
  }
}

// Runs on the caller's thread and also sets lastSample, so it counts in the loop's next decision.
void HangWatchdog::TakeSample(double unanswered) { Sample(*shared_, unanswered); }

void HangWatchdog::Sample(Shared& shared, double unanswered) {
  QString fileName = HangWatchdogPolicy::FileName(QDateTime::currentDateTime());
  try {
    QStringList frames;
    {
      std::lock_guard lock(shared.mu);
      if (shared.sampler) {
        for (std::uintptr_t address : shared.sampler->Capture()) frames.append(ThreadStackSampler::Describe(address));
      }
    }
    if (!QDir().mkpath(shared.folder)) throw std::runtime_error("no hang folder");
    QFile file(shared.folder + QLatin1Char('/') + fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("hang report not opened");
    // The three leading bytes are the UTF-8 byte order mark, which tells a text viewer the
    // encoding.
    const QByteArray text = "\xEF\xBB\xBF" + Report(MachineFacts::AppVersion(), unanswered, frames).toUtf8();
    if (file.write(text) != text.size()) throw std::runtime_error("hang report not written");
    file.close();
    // Listed after the new report is closed, so the policy counts that one too when it picks files
    // to delete.
    const QStringList names = QDir(shared.folder).entryList(QDir::Files);
    for (const QString& old : shared.policy.FilesToDelete(names)) QFile::remove(shared.folder + QLatin1Char('/') + old);
  } catch (const std::exception& failure) {
    // The log line below then carries the failure's type in place of a file name.
    fileName = QStringLiteral("(не записан: ") + FailureTypeName(failure) + u')';
  }
  {
    std::lock_guard lock(shared.mu);
    // Set even when writing failed, so a folder that cannot be written does not bring a new
    // attempt at every tick.
    shared.lastSample = shared.clock();
  }
  AppLog::Note(QStringLiteral("зависание потока интерфейса: ") + QString::number(static_cast<qint64>(std::trunc(unanswered))) +
               QStringLiteral(" с без ответа, стек в ") + fileName);
}

// Seconds are cut, not rounded: 3.9 is reported as 3. Lines end in CR LF.
QString HangWatchdog::Report(const QString& version, double unanswered, const QStringList& frames) {
  const QString crlf = QStringLiteral("\r\n");
  QString text = QStringLiteral("Pelkovox ") + version + QStringLiteral(" (X64)") + crlf +
                 QStringLiteral("UI thread did not answer for ") +
                 QString::number(static_cast<qint64>(std::trunc(unanswered))) + QStringLiteral(" s") + crlf + crlf;
  if (frames.isEmpty()) return text + QStringLiteral("(stack unavailable)") + crlf;
  for (qsizetype i = 0; i < frames.size(); ++i) {
    // Frame numbers are padded to two digits: the first is #00, the thirteenth #12.
    text += u'#' + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')) + u' ' + frames[i] + crlf;
  }
  return text;
}
