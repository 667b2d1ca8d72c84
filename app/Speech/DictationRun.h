#pragma once

#include <QtCore/QString>

#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "Speech/CaptureTailFrames.h"
#include "Speech/MicrophoneMonitors.h"
#include "Windows/AudioSource.h"
#include "Speech/SlidingWindow.h"

class SileroSilenceWatcher;

// One dictation between a capture and the sliding window. The capture thread only copies and
// enqueues; the session's worker pumps the queued audio into the window, keeps the whole
// recording for a second pass and measures the level and the audio tail.
class DictationRun {
 public:
  using Chunk = std::function<void(const std::vector<float>&)>;

  struct Options {
    std::shared_ptr<SampleCapture> Capture{};
    SlidingWindow::Parse Parse{};
    std::function<QString(const QString&)> Substitute{};
    std::shared_ptr<SileroSilenceWatcher> SilenceWatcher{};
    std::function<bool()> KeepSessionAudio{};
    std::function<bool()> PauseWhenOvergrown{};
    std::optional<double> WindowSeconds{};
    std::optional<std::int32_t> StepSamples{};
    std::function<bool()> DraftsWanted{};
    std::optional<LiveDraftTuning> Tuning{};
    std::function<std::int32_t()> StepOverride{};
    std::function<bool()> SecretaryWanted{};
    // Called on the worker with every chunk fed to the window, and on the capture thread with
    // every chunk as it arrives.
    Chunk SamplesFed{};
    Chunk SamplesCaptured{};
    // Called on the capture thread, once, with the failure of a capture that can deliver no more
    // (the device went away). The run goes on: the window simply gets no more audio.
    std::function<void(std::exception_ptr)> CaptureFailed{};
    // Where timing marks go (a label and a text); absent: the transcript timeline.
    std::function<void(const QString&, const QString&)> Mark{};
  };

  explicit DictationRun(Options options);
  ~DictationRun();
  DictationRun(const DictationRun&) = delete;
  DictationRun& operator=(const DictationRun&) = delete;

  void Start();
  // Feeds the queued audio to the window; true when the window's text changed.
  bool Pump();
  void DrainForStop();
  void CloseCapture();
  void Dispose() { CloseCapture(); }
  bool ReplaceCapture(std::shared_ptr<SampleCapture> capture);
  void PollLevels();
  bool TailSpeaking();
  QString Polish(const QString& text) const;
  std::pair<std::vector<float>, bool> TakeSessionAudio();
  double Rms() const { return rms_.load(); }
  // Samples the capture delivered so far, and chunks waiting for the window.
  std::int64_t Received() const { return received_.load(); }
  std::size_t Queued();
  // The capture ended by a failure: no more audio comes.
  bool CaptureGone();

  SlidingWindow& Window() { return *window_; }
  DictationMicrophoneMonitor& Monitor() { return monitor_; }
  QString Live() const;

  // The longest recording kept for a second pass, in samples.
  static std::int64_t SessionAudioMaximum();

 private:
  // One capture's failure: only the current capture's is the run's.
  struct CaptureWatch {
    std::exception_ptr Failure;
  };

  void Receive(std::vector<float> chunk);
  void ReceiveFailure(const std::shared_ptr<CaptureWatch>& watch, std::exception_ptr failure);
  void DrainLevels();
  void KeepSessionAudio(const std::vector<float>& chunk);
  std::optional<std::vector<float>> TakeWindowChunk(bool& moreWaiting);

  Options options_;
  std::unique_ptr<SlidingWindow> window_;
  DictationMicrophoneMonitor monitor_;
  CaptureTailFrames tailFrames_;

  std::mutex captureLock_;
  std::shared_ptr<SampleCapture> capture_;
  std::atomic<int> started_{0};

  std::mutex queueLock_;
  std::deque<std::vector<float>> windowQueue_;
  std::deque<std::vector<float>> levelsQueue_;
  std::shared_ptr<CaptureWatch> watch_ = std::make_shared<CaptureWatch>();  // the current capture's

  std::mutex levelsLock_;
  std::atomic<double> rms_{0};

  std::mutex sessionAudioLock_;
  std::vector<float> sessionAudio_;
  bool sessionAudioOverflowed_ = false;

  std::atomic<std::int64_t> received_{0};
  std::atomic<std::int64_t> pumped_{0};
};
