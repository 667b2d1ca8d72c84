#pragma once

#include <QtCore/QTimer>

#include <chrono>
#include <functional>
#include <memory>

#include "Speech/RecognitionTierSwitch.h"

class RecognitionModelInstaller;

// The shell's one recognition tier switch over an installer: woken on the shell's occasions and on
// its own retry timer, with every outcome written to the log. The switch's passes run on the
// thread pool; what they ask of the interface is asked on the UI thread, and a question the UI
// thread leaves unanswered for a while (it may be shutting down) gets the cautious answer.
class RecognitionTierWatch {
 public:
  // How long after an outcome that leaves work undone the switch is woken again.
  static constexpr std::chrono::milliseconds RetryAfter = std::chrono::minutes(15);
  // How long a pass waits for an answer from the UI thread.
  static constexpr std::chrono::milliseconds UiAnswerLimit = std::chrono::seconds(2);

  struct Wiring {
    // Asked on the UI thread: whether a model change must wait now.
    std::function<bool()> Busy = [] { return true; };
    // Asked on the UI thread: forgets the dictation's open recogniser; false when it cannot now
    // (it is then forgotten once the dictation is idle again).
    std::function<bool()> ForgetRecognizer = [] { return false; };
    // Whether a download may start without asking (the connection costs nothing extra).
    std::function<bool()> MayDownload;
    std::chrono::milliseconds Retry = RetryAfter;
  };

  // Over the installer's own tiers and its wanted tier. The installer outlives the watch.
  RecognitionTierWatch(RecognitionModelInstaller& installer, Wiring wiring);
  ~RecognitionTierWatch();
  RecognitionTierWatch(const RecognitionTierWatch&) = delete;
  RecognitionTierWatch& operator=(const RecognitionTierWatch&) = delete;

  // UI thread. Wakes the switch; nothing after Dispose.
  void Reconcile();
  // UI thread, at exit: no pass is woken any more, a running pass gets cautious answers and ends
  // without waiting for the UI thread, and the installation it started is cancelled with the
  // installer. Nothing waits for the pass.
  void Dispose();

  const QTimer& RetryTimer() const { return retry_; }
  // The running or last loop.
  QFuture<RecognitionTierSwitch::Result> Loop() const { return switch_->Loop(); }

  struct Ui;

 private:
  QTimer retry_;
  std::shared_ptr<Ui> ui_;
  std::shared_ptr<RecognitionTierSwitch> switch_;
};
