#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "Windows/AudioSource.h"
#include "Windows/MicrophoneDevices.h"

class WasapiCapture;

// The microphone a dictation records from: resolved ahead of time, kept open between dictations so
// that a dictation starts without the delay of opening the device, forgotten when the user picks
// another one and reviewed when Windows changes its capture devices. Lives on the UI thread; the
// resolving runs on pool threads.
class DictationMicrophone : public QObject {
  Q_OBJECT

 public:
  static constexpr int KeepAliveReviewMs = 30000;
  static constexpr int DeviceReviewDelayMs = 400;
  static constexpr std::int64_t BatteryIdleMs = 180000;

  explicit DictationMicrophone(QObject* parent = nullptr);
  ~DictationMicrophone() override;

  // The session's microphone opener: a new capture, not yet started. No microphone at all fails
  // with "микрофона в системе не нашлось".
  std::shared_ptr<SampleCapture> OpenDictationMicrophone();
  // Picks the microphone among the present ones for the stored choice, and remembers it.
  AudioSource ResolveMicrophone();
  // Once, at start: resolves in the background, keeps the stream warm, watches the devices.
  void PrewarmDictationMicrophone();
  void ResolveMicrophoneInBackground();
  void StartMicrophoneKeepAlive(const AudioSource& microphone);
  void ReviewMicrophoneKeepAlive();
  void InvalidateMicrophoneCache();
  void WatchMicrophoneDevices();
  void StopWatchingMicrophoneDevices();
  void ScheduleMicrophoneReview();
  void ReviewMicrophoneAfterSystemChange();
  bool MicrophoneReviewMustWait() const;
  // The session went idle: a review that had to wait runs now.
  void OnSessionIdle();
  // Shutdown: no new background work, the store subscription, the timers, the watch and the warm
  // stream end.
  void Dispose();

  std::optional<QString> CachedId() const;
  bool Warm() const;
  // The description of the microphone of the run, for the HUD.
  std::optional<MicrophoneInfo> Description() const;

  // While subtitles run, the capture of the source they listen to; none: the dictation microphone.
  std::function<std::shared_ptr<SampleCapture>()> ListeningSource;
  // True while the session is not idle (subtitles and meetings included); a device review waits.
  std::function<bool()> SessionBusy = [] { return false; };
  // True while subtitles or a meeting listen to their own source: the warm stream is left alone.
  std::function<bool()> OtherRunListening = [] { return false; };
  // The tick clock; the tests replace it.
  std::function<std::int64_t()> Now;

 private:
  void Forget();
  void Remember(const AudioSource& microphone);

  mutable std::mutex lock_;
  std::optional<AudioSource> cached_;
  std::optional<MicrophoneInfo> description_;
  std::unique_ptr<WasapiCapture> warm_;
  std::atomic<std::int64_t> lastOpen_{0};
  QTimer prewarm_;
  QTimer deviceReview_;
  bool reviewPending_ = false;
  std::unique_ptr<MicrophoneDeviceWatch> watch_;
  QMetaObject::Connection storeChanged_;
  std::atomic<bool> disposed_{false};
  // The background resolves and reviews; shutdown waits for them.
  QThreadPool pool_;
};
