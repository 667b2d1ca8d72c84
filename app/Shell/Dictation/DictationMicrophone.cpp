/*
 * Finds, remembers and opens the dictation's microphone, and keeps a stream running on it between
 * dictations. Slow device work in the background runs on the object's pool, while the timers and
 * queued calls run on the object's own thread. The cached device, its description and the warm
 * stream are shared between them under lock_, which is held just for the copy or swap and not
 * during device calls. A change of devices or of the saved choice leads to a fresh search. Dispose
 * stops the sources of new work before it waits for the pool.
 */
#include "Shell/Dictation/DictationMicrophone.h"

#include <QtCore/QElapsedTimer>

#include <cmath>

#include "Dictation/MicrophoneCacheRule.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/SpeechAndDictation.h"
#include "Foundation/Stores/DictationMicrophoneStore.h"
#include "Foundation/SystemFailureException.h"
#include "Windows/MachineFacts.h"
#include "Windows/WasapiCapture.h"
#include "Windows/WasapiSourceListing.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

// The capture devices a dictation may use: every input but the computer's own sound.
std::vector<AudioSource> Candidates() {
  std::vector<AudioSource> candidates;
  for (const AudioSource& source : WasapiSourceListing::InputDevices()) {
    const AudioSource::InputDevice* device = source.AsInputDevice();
    if (device && device->Id != WasapiSourceListing::kSystemOutputId) candidates.push_back(source);
  }
  return candidates;
}

QStringList IdsOf(const std::vector<AudioSource>& sources) {
  QStringList ids;
  for (const AudioSource& source : sources) ids.append(source.AsInputDevice()->Id);
  return ids;
}

// Three decimals are kept, so 1234 ms reads as "1.234".
QString Seconds(const QElapsedTimer& clock) { return QString::number(clock.elapsed() / 1000.0, 'f', 3); }

}  // namespace

DictationMicrophone::DictationMicrophone(QObject* parent)
    : QObject(parent), Now([] { return static_cast<std::int64_t>(NativeMethods::GetTickCount64()); }) {
  // Idle time counts from construction until the first opening, so a freshly started program on
  // battery does not look long idle.
  lastOpen_ = Now();
  prewarm_.setInterval(KeepAliveReviewMs);
  connect(&prewarm_, &QTimer::timeout, this, &DictationMicrophone::ReviewMicrophoneKeepAlive);
  deviceReview_.setSingleShot(true);
  deviceReview_.setInterval(DeviceReviewDelayMs);
  connect(&deviceReview_, &QTimer::timeout, this, &DictationMicrophone::ReviewMicrophoneAfterSystemChange);
}

DictationMicrophone::~DictationMicrophone() { Dispose(); }

// A stream offered by ListeningSource comes first and leaves the idle clock alone. Next comes the
// cached device, which spares the search. If opening it throws, the cache is dropped and a full
// search follows; a failure of that search or of its opening reaches the caller.
std::shared_ptr<SampleCapture> DictationMicrophone::OpenDictationMicrophone() {
  if (ListeningSource) {
    if (std::shared_ptr<SampleCapture> listening = ListeningSource()) {
      // No microphone of the dictation's own is in use.
      const std::lock_guard guard(lock_);
      description_.reset();
      return listening;
    }
  }
  lastOpen_ = Now();
  std::optional<AudioSource> cached;
  {
    std::lock_guard guard(lock_);
    cached = cached_;
  }
  if (cached) {
    try {
      std::shared_ptr<SampleCapture> capture = WasapiSourceListing::OpenFollowing(*cached);
      Remember(*cached);
      return capture;
    } catch (const std::exception& failure) {
      AppLog::Note(QStringLiteral("кэш микрофона устарел: ") + QString::fromUtf8(failure.what()));
      Forget();
    }
  }
  return WasapiSourceListing::OpenFollowing(ResolveMicrophone());
}

AudioSource DictationMicrophone::ResolveMicrophone() {
  const std::vector<AudioSource> candidates = Candidates();
  const CoreBridge::MicrophoneChoiceRecord choice =
      CoreBridge::DictationMicrophone(DictationMicrophoneStore().Load().Id, IdsOf(candidates));
  std::optional<AudioSource> microphone;
  for (const AudioSource& candidate : candidates) {
    // Without a resolved id nothing matches here, and the system's default microphone is taken
    // below. If that is missing too, the method throws and the cache stays as it was.
    if (choice.ResolvedId && candidate.AsInputDevice()->Id == *choice.ResolvedId) microphone = candidate;
  }
  if (!microphone) microphone = WasapiSourceListing::DefaultMicrophone();
  if (!microphone) throw SystemFailureException::NotAvailable(QStringLiteral("микрофона в системе не нашлось"));
  if (choice.FellBack) AppLog::Note(QStringLiteral("микрофон диктовки отключён — выбран системный"));
  Remember(*microphone);
  return *microphone;
}

void DictationMicrophone::Remember(const AudioSource& microphone) {
  const AudioSource::InputDevice* device = microphone.AsInputDevice();
  // The description is fetched before the lock is taken, so a slow device query does not hold up
  // readers. Device and description are then stored together and a reader finds them matching.
  MicrophoneInfo description = MicrophoneDevices::Describe(device->Id, device->DeviceName);
  std::lock_guard guard(lock_);
  cached_ = microphone;
  description_ = std::move(description);
}

// The description is left in place: it tells which microphone was last used, and the next Remember
// replaces it.
void DictationMicrophone::Forget() {
  std::lock_guard guard(lock_);
  cached_.reset();
}

void DictationMicrophone::PrewarmDictationMicrophone() {
  storeChanged_ = connect(&DictationMicrophoneStore::Events(), &DictationMicrophoneEvents::Changed, this,
                          &DictationMicrophone::InvalidateMicrophoneCache);
  prewarm_.start();
  WatchMicrophoneDevices();
  // If another run is listening now, the warm-up is skipped. The periodic review makes up for it
  // later, when it finds no warm stream.
  if (!OtherRunListening()) ResolveMicrophoneInBackground();
}

void DictationMicrophone::ResolveMicrophoneInBackground() {
  if (disposed_) return;
  // The object outlives its pool's tasks: Dispose waits for them.
  pool_.start([this] {
    QElapsedTimer clock;
    clock.start();
    try {
      const AudioSource microphone = ResolveMicrophone();
      AppLog::Note(QStringLiteral("микрофон диктовки прогрелся заранее за ") + Seconds(clock) + QStringLiteral(" с: ") +
                   microphone.Name());
      // Disposal may have begun while the search ran, so the flag is checked again before a stream
      // is opened.
      if (!disposed_) StartMicrophoneKeepAlive(microphone);
    } catch (const std::exception& failure) {
      AppLog::Note(QStringLiteral("микрофон диктовки не прогрелся заранее за ") + Seconds(clock) +
                   QStringLiteral(" с: ") + QString::fromUtf8(failure.what()));
    }
  });
}

void DictationMicrophone::StartMicrophoneKeepAlive(const AudioSource& microphone) {
  try {
    std::unique_ptr<WasapiCapture> stream = WasapiSourceListing::Open(microphone);
    // The samples and errors are dropped on purpose: the stream exists to keep the device running,
    // not to record.
    stream->Start([](std::vector<float>) {}, [](std::exception_ptr) {});
    std::unique_ptr<WasapiCapture> previous;
    {
      std::lock_guard guard(lock_);
      // The new stream is already running when it takes the old one's place, so a failed start
      // leaves the previous stream untouched. The old one is disposed after the lock is released.
      previous = std::exchange(warm_, std::move(stream));
    }
    if (previous) previous->Dispose();
    AppLog::Note(QStringLiteral("микрофон диктовки: тёплый поток запущен"));
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("микрофон диктовки: тёплый поток не запустился: ") + QString::fromUtf8(failure.what()));
  }
}

void DictationMicrophone::ReviewMicrophoneKeepAlive() {
  if (disposed_ || OtherRunListening()) return;
  // A review put off during another run or a busy session gets its next chance here, besides
  // OnSessionIdle.
  if (reviewPending_) ScheduleMicrophoneReview();
  const std::int64_t idle = Now() - lastOpen_;
  // On battery the stream is released once the idle time reaches the limit, equality included. The
  // return also keeps the code below from starting it again at the same review; a new opening
  // resets the idle time.
  if (PowerSource::IsOnBattery() && idle >= BatteryIdleMs) {
    std::unique_ptr<WasapiCapture> released;
    {
      std::lock_guard guard(lock_);
      released = std::move(warm_);
    }
    if (released) {
      released->Dispose();
      AppLog::Note(QStringLiteral("микрофон диктовки: тёплый поток отпущен — батарея, простой ") +
                   QString::number(std::llround(idle / 1000.0)) + QStringLiteral(" с"));
    }
    return;
  }
  if (Warm()) return;
  // The cached device is copied under the lock, and the stream is then started without it, since
  // StartMicrophoneKeepAlive takes the same lock.
  if (const std::optional<AudioSource> cached = [this] {
        std::lock_guard guard(lock_);
        return cached_;
      }()) {
    StartMicrophoneKeepAlive(*cached);
  } else {
    ResolveMicrophoneInBackground();
  }
}

void DictationMicrophone::InvalidateMicrophoneCache() {
  Forget();
  if (!disposed_) ResolveMicrophoneInBackground();
}

void DictationMicrophone::WatchMicrophoneDevices() {
  try {
    // The watch's callback comes on a system thread; it ends before this object does.
    watch_ = std::make_unique<MicrophoneDeviceWatch>([this] {
      // The queued call moves the work to this object's thread, where the review timer must be
      // started and stopped.
      QMetaObject::invokeMethod(this, &DictationMicrophone::ScheduleMicrophoneReview, Qt::QueuedConnection);
    });
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("микрофон диктовки: подписка на смену устройств не встала — ") +
                 QString::fromUtf8(failure.what()));
  }
}

void DictationMicrophone::StopWatchingMicrophoneDevices() {
  deviceReview_.stop();
  if (watch_) std::exchange(watch_, nullptr)->Dispose();
}

void DictationMicrophone::ScheduleMicrophoneReview() {
  if (disposed_) return;
  deviceReview_.stop();
  // Restarting the single-shot timer folds a burst into one review: three notices in quick
  // succession push the deadline back twice and lead to one check after the last.
  deviceReview_.start();
}

bool DictationMicrophone::MicrophoneReviewMustWait() const { return OtherRunListening() || SessionBusy(); }

void DictationMicrophone::OnSessionIdle() {
  if (reviewPending_) ScheduleMicrophoneReview();
}

void DictationMicrophone::ReviewMicrophoneAfterSystemChange() {
  if (disposed_) return;
  if (MicrophoneReviewMustWait()) {
    reviewPending_ = true;
    return;
  }
  reviewPending_ = false;
  // The id is noted before the background check, so that its verdict can later be matched to the
  // device it was about.
  const std::optional<QString> noted = CachedId();
  pool_.start([this, noted] {
    // The flag stays false if the check throws, so a failed listing does not cost the cached
    // microphone.
    bool forget = false;
    try {
      const std::optional<QString> preferred = DictationMicrophoneStore().Load().Id;
      const QStringList ids = IdsOf(Candidates());
      const CoreBridge::MicrophoneChoiceRecord choice = CoreBridge::DictationMicrophone(preferred, ids);
      forget = MicrophoneCacheRule::ShouldForget(preferred.value_or(QString()), noted, ids,
                                                 choice.ResolvedId.value_or(QString()));
    } catch (const std::exception& failure) {
      AppLog::Note(QStringLiteral("микрофон диктовки: перепроверка после смены устройств не вышла — ") +
                   QString::fromUtf8(failure.what()));
    }
    if (!forget || disposed_) return;
    QMetaObject::invokeMethod(
        this,
        [this, noted] {
          // Time has passed since the check began. If the cached id has changed meanwhile, the
          // verdict concerns an older device and is dropped; if a dictation or another run has
          // started, the review is marked pending instead of switching devices under it.
          if (disposed_ || CachedId() != noted) return;
          if (MicrophoneReviewMustWait()) {
            reviewPending_ = true;
            return;
          }
          AppLog::Note(QStringLiteral("микрофон диктовки: система сменила устройства — ищу заново"));
          Forget();
          ResolveMicrophoneInBackground();
        },
        Qt::QueuedConnection);
  });
}

void DictationMicrophone::Dispose() {
  // The exchange lets one call through, so an explicit Dispose followed by the destructor does the
  // work once.
  if (disposed_.exchange(true)) return;
  disconnect(storeChanged_);
  prewarm_.stop();
  StopWatchingMicrophoneDevices();
  // Waiting comes before warm_ is taken, because a task still running may be storing a new stream
  // there. Taken earlier, that stream would be missed.
  pool_.waitForDone();
  std::unique_ptr<WasapiCapture> warm;
  {
    std::lock_guard guard(lock_);
    warm = std::move(warm_);
  }
  if (warm) warm->Dispose();
}

std::optional<QString> DictationMicrophone::CachedId() const {
  std::lock_guard guard(lock_);
  return cached_ ? std::optional<QString>(cached_->AsInputDevice()->Id) : std::nullopt;
}

bool DictationMicrophone::Warm() const {
  std::lock_guard guard(lock_);
  return warm_ != nullptr;
}

std::optional<MicrophoneInfo> DictationMicrophone::Description() const {
  std::lock_guard guard(lock_);
  return description_;
}
