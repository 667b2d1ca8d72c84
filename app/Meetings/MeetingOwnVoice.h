#pragma once

#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <QtCore/QString>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <thread>
#include <vector>

#include "Meetings/MeetingChannels.h"
#include "Speech/MicrophoneMonitors.h"
#include "Windows/AudioSource.h"

class SpeechSegmenter;

// The owner's channel of a meeting: the user's own microphone cut into phrases by a voice
// detector and recognised phrase by phrase on one worker of its own, with the phrases' times on
// the meeting clock. Capture callbacks only copy, time and queue; every buffer also goes to the
// sample tap (the meeting's mix) as it was heard.
class MeetingOwnVoice : public MeetingOwnChannel, public std::enable_shared_from_this<MeetingOwnVoice> {
 public:
  // What cuts the stream into phrases; positions count from the first sample it was given.
  class Cutter {
   public:
    struct Segment {
      std::vector<float> Samples;
      std::int64_t StartsAtSample = 0;
    };
    virtual ~Cutter() = default;
    virtual void Accept(const std::vector<float>& block) = 0;
    virtual std::optional<Segment> Take() = 0;
    virtual void Flush() = 0;
  };
  // The voice detector of the speech bridge as a cutter.
  class SileroCutter : public Cutter {
   public:
    explicit SileroCutter(std::unique_ptr<SpeechSegmenter> detector);
    ~SileroCutter() override;
    void Accept(const std::vector<float>& block) override;
    std::optional<Segment> Take() override;
    void Flush() override;

   private:
    std::unique_ptr<SpeechSegmenter> detector_;
  };

  using OpenCapture = std::function<std::shared_ptr<SampleCapture>()>;
  using MakeCutter = std::function<std::unique_ptr<Cutter>()>;
  // None while no recogniser is open.
  using Recognize = std::function<std::optional<QString>(const std::vector<float>&)>;
  using Clock = std::function<double()>;
  using Log = std::function<void(const QString&)>;

  MeetingOwnVoice(OpenCapture openCapture, MakeCutter makeCutter, Recognize recognize, Clock clock, Log log,
                  std::int32_t sampleRate, std::function<bool()> attenuate);
  ~MeetingOwnVoice() override;

  // Opens a microphone by id; set by the shell before Start.
  std::function<std::shared_ptr<SampleCapture>(const QString&)> OpenMicrophone;
  void SetMicrophoneId(std::optional<QString> id);
  // Called on the capture's thread when the open microphone fails for good; set before Start.
  std::function<void()> CaptureLost;

  void SetSampleTap(SampleTap tap) override;
  void Start() override;
  void Stop(std::chrono::milliseconds wait) override;
  void Dispose() override;
  std::vector<Phrase> TakeReady() override;
  bool Listening() const override;
  bool Overloaded() const override { return overloaded_.load(); }
  std::optional<QString> MicrophoneId() const override;
  QCoro::Task<bool> SwitchTo(std::optional<QString> id) override;

 private:
  struct Captured {
    std::vector<float> Samples;
    double Seconds = 0;
  };
  struct Waiting {
    double CaptureStart = 0;
    double CutAt = 0;  // timeline milliseconds
    std::vector<float> Samples;
    std::int64_t StartsAtSample = 0;
  };
  // A capture's callback state: buffers pass once it is installed, timed from its start.
  struct Feed {
    std::atomic<bool> Passing{false};
    std::atomic<double> Start{0};
    std::int64_t Count = 0;
  };

  void Run();
  void RunLeftActions();
  void Loop();
  void StartCapture(const std::shared_ptr<SampleCapture>& capture, const std::shared_ptr<Feed>& feed);
  // Stops the microphone; a failure is logged.
  void StopQuietly(SampleCapture& capture);
  void FeedBlock(const std::vector<float>& samples);
  void FlushCutter();
  void Collect();
  std::vector<float> Attenuated(const std::vector<float>& samples) const;
  void RecognizeWaiting(bool final);
  void Install(std::shared_ptr<SampleCapture> capture, std::shared_ptr<Feed> feed, std::unique_ptr<Cutter> cutter,
               std::optional<QString> id, std::shared_ptr<QPromise<bool>> done);

  OpenCapture openCapture_;
  MakeCutter makeCutter_;
  Recognize recognize_;
  Clock clock_;
  Log log_;
  std::int32_t sampleRate_;
  std::function<bool()> attenuate_;

  mutable std::mutex lock_;  // the queues, the tap and the microphone id
  std::deque<Captured> captured_;
  std::deque<std::function<void()>> actions_;
  std::deque<Phrase> ready_;
  SampleTap tap_;
  std::optional<QString> microphoneId_;
  std::counting_semaphore<> wake_{0};

  std::mutex gate_;  // starting, stopping and replacing the capture
  std::shared_ptr<SampleCapture> capture_;
  std::atomic<bool> stopping_{false};
  std::chrono::steady_clock::time_point stoppedAt_;  // set once, by the first Stop
  std::atomic<bool> finished_{false};
  std::atomic<bool> overloaded_{false};
  std::atomic<bool> hasCapture_{false};

  // The worker's own.
  std::unique_ptr<Cutter> cutter_;
  std::vector<float> block_;
  std::deque<Waiting> waiting_;
  MicrophoneOverloadMonitor overload_;
  double captureStart_ = 0;
  std::int32_t phrases_ = 0;
  std::int32_t emptyPhrases_ = 0;
  double recognitionSeconds_ = 0;
  std::int64_t heardSamples_ = 0;

  std::future<void> workerDone_;
};
