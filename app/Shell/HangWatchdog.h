#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "Windows/HangWatchdogPolicy.h"

class QThread;
class ThreadStackSampler;

// Notices when the UI thread stops answering: a background thread posts a probe to the UI thread
// every second, and when no probe has been answered for 3 s it writes the UI thread's stack into
// the folder "hangs" of the data folder, at most one report a minute and five report files.
class HangWatchdog : public QObject {
 public:
  // The process-wide watchdog, made on first use on the UI thread.
  static HangWatchdog& Instance();

  // `folder` receives the reports; `clock` gives seconds on a clock that goes on during sleep.
  HangWatchdog(QString folder, std::function<double()> clock = &BootSeconds);
  ~HangWatchdog() override;

  // On the UI thread; does nothing while running.
  void Start();
  // On the UI thread: wakes the loop and waits for its thread to end.
  void Stop();
  // The probe, run on the UI thread.
  void MarkAnswered();
  // Writes one report for a UI thread silent for `unanswered` seconds and logs where it went.
  void TakeSample(double unanswered);

  // The report: version line, silence line, an empty line, then one line per frame.
  static QString Report(const QString& version, double unanswered, const QStringList& frames);
  static double BootSeconds();

 protected:
  bool event(QEvent* event) override;

 private:
  struct Shared;
  static void Loop(std::shared_ptr<Shared> shared);
  static void Sample(Shared& shared, double unanswered);

  std::shared_ptr<Shared> shared_;
  std::unique_ptr<QThread> loop_;
};
