#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Foundation/CoreBridge/ModelUpdateAndDownloads.h"
#include "Foundation/SharedStrings.h"

class RecognitionModelInstaller;

// Watches for updates of the speech recognition model: checks the registry's offer a little after
// start and whenever the downloads view opens, asks the user at most once a run, and installs the
// update when asked to. A check never overlaps another. Runs on the UI thread between its waits.
class ModelUpdateWatch : public std::enable_shared_from_this<ModelUpdateWatch> {
 public:
  static constexpr std::chrono::milliseconds StartupDelay{5000};

  // The offered model: its revision and the sum of its files' sizes.
  struct Offer {
    QString Revision;
    std::int64_t Bytes = 0;
  };
  struct Wiring {
    // The installer's side: refresh the registry's offer, its decision, whether an installation
    // runs, the offer known in the cached registry, recording the answer, and the update itself.
    std::function<QCoro::Task<>()> RefreshOffer = []() -> QCoro::Task<> { co_return; };
    std::function<CoreBridge::ModelUpdateDecisionRecord()> Decision = [] { return CoreBridge::ModelUpdateDecisionRecord(); };
    std::function<bool()> Installing = [] { return false; };
    std::function<std::optional<Offer>()> Known = [] { return std::optional<Offer>(); };
    std::function<void(const QString& revision, bool update)> Answer = [](const QString&, bool) {};
    std::function<QCoro::Task<bool>(QString revision)> Update = [](QString) -> QCoro::Task<bool> { co_return false; };
    // The question to the user: the update's size → whether to install it now.
    std::function<QCoro::Task<bool>(std::int64_t bytes)> Ask = [](std::int64_t) -> QCoro::Task<bool> { co_return false; };
    // Whether the program is too busy to be asked: disposing, first run, subtitles, a meeting or a
    // dictation under way.
    std::function<bool()> Busy = [] { return false; };
    // Drops the open recogniser now, or once the dictation is idle again.
    std::function<void()> ForgetRecognizer = [] {};
    // Redraws the settings window's model-update row while it is open.
    std::function<void()> Redraw = [] {};
    std::chrono::milliseconds Delay = StartupDelay;
  };

  // The shared recognition-model installer, with the tier in force given to it: the installed tier,
  // else "tuned"; the registry is used only for "tuned".
  static Wiring Over(RecognitionModelInstaller& installer, SharedStrings strings);

  explicit ModelUpdateWatch(Wiring wiring) : with_(std::move(wiring)) {}

  // After start: one check once the delay has passed, without waiting for it.
  void Start();
  QCoro::Task<> CheckModelUpdate();
  QCoro::Task<> InstallModelUpdate(QString revision);
  // At exit: no check starts any more.
  void Dispose();
  bool Offered() const { return offered_; }

 private:
  Wiring with_;
  // The check after start; a timer rather than a suspended wait, so that an exit before it comes
  // leaves nothing waiting.
  QTimer afterStart_;
  bool running_ = false;
  bool offered_ = false;
  bool disposed_ = false;
};
