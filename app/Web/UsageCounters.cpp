/*
 * Counts feature use in a stored window, folds each finished window into one queued event and
 * uploads the queue in batches. Activities go through Count, which saves the window or hands it to
 * Close; SendDue says when to upload, and SendAsync takes a batch, sends it, forgets what was
 * delivered and lets Settle set the next attempt. Wizard events wait in a store of their own until
 * consent is given, then join the window's queue. FilesLock guards the stores and the timing
 * fields; Close, CloseIfExpired, MoveWizardQueue and QueueInto expect it to be held already.
 */
#include "Web/UsageCounters.h"

#include <QtCore/QDateTime>
#include <QtCore/QUuid>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "Foundation/CoreBridge/UsageAndMaintenance.h"
#include "Foundation/CoreRefusedException.h"
#include "Windows/MachineFacts.h"

namespace {

using nlohmann::json;

// One lock for the whole process rather than per object, so that two UsageCounters over the same
// files take turns. It is not recursive: a method that takes it must not be called while it is
// held.
std::mutex& FilesLock() {
  static std::mutex lock;
  return lock;
}

const QString kRefusal = QStringLiteral("CoreRefusedException");

json ArrayAt(const json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_array() ? *found : json::array();
}

// A damaged map or count starts over instead of failing: a stored 2 becomes 3, while a stored text
// becomes 1. An empty name is not counted.
void AddOne(json& window, const char* map, const QString& name) {
  if (name.isEmpty()) return;
  json counts = window.contains(map) && window[map].is_object() ? window[map] : json::object();
  const std::string key = name.toStdString();
  const std::int32_t count = counts.contains(key) && counts[key].is_number_integer() ? counts[key].get<std::int32_t>() : 0;
  counts[key] = count + 1;
  window[map] = counts;
}

QString OrUnknown(const QString& text) { return text.isEmpty() ? QStringLiteral("unknown") : text; }

// Buckets travel to the core and back as JSON text; a missing or null bucket goes as an empty
// string.
QString StateOf(const json& window, const char* key) {
  const auto found = window.find(key);
  return found == window.end() || found->is_null() ? QString() : QString::fromStdString(found->dump());
}

json Parsed(const QString& text) { return json::parse(text.toStdString()); }

// A missing side still gives a countable key: "en" with no target becomes "en-unknown".
QString Pair(const QString& source, const QString& target) {
  return OrUnknown(source) + QLatin1Char('-') + OrUnknown(target);
}

// The usage mode of a press action, through its key combination's name.
QString ModeOfPress(const QString& action) {
  static const std::pair<const char*, const char*> combos[] = {{"plainDictation", "optionSpace"},
                                                               {"translatedDictation", "optionCtrlSpace"},
                                                               {"secretary", "optionCmdSpace"},
                                                               {"promptDictation", "promptDictation"}};
  // An action outside the table gets an empty mode, which AddOne then leaves out.
  for (const auto& [press, combo] : combos) {
    if (action == QLatin1String(press)) return CoreBridge::UsageModeName(QLatin1String(combo));
  }
  return {};
}

}  // namespace

UsageCounters::UsageCounters(std::function<void(const QString&)> log, UsageWindowStore window,
                             UsageConsentStore consent, std::function<double()> clock, bool count)
    : log_(log ? std::move(log) : [](const QString&) {}),
      window_(std::move(window)),
      onboarding_(window_.OnboardingQueue()),
      consent_(std::move(consent)),
      clock_(clock ? std::move(clock) : [] { return QDateTime::currentMSecsSinceEpoch() / 1000.0; }),
      count_(count) {
  std::lock_guard guard(FilesLock());
  windowStart_ = clock_();
  // Only a stored no clears the files. An unanswered question compares unequal to false, so wizard
  // events that wait for the answer survive a restart.
  if (consent_.Load() == false) {
    window_.TryClear();
    onboarding_.TryClear();
  }
}

// An unanswered question is not agreement: an empty optional does not equal true.
bool UsageCounters::Agreed() const { return count_ && consent_.Load() == true; }

void UsageCounters::Count(const QString& activity, const std::function<void(json&)>& update) {
  std::lock_guard guard(FilesLock());
  if (!Agreed()) return;
  try {
    // A late activity starts the next window: it never lands in one that has expired.
    CloseIfExpired();
    // Loaded again after CloseIfExpired, which may have saved a fresh window.
    json window = window_.Load();
    // Works on a copy in memory: if the core refuses halfway, the save below is skipped and the
    // stored counts stay as they were.
    update(window);
    const double now = clock_();
    lastActivity_ = now;
    // A start that is no number (a damaged file) counts as none: the window starts now.
    const auto started = window.find("startedAt");
    if (started == window.end() || !started->is_number()) window["startedAt"] = windowStart_;
    // The start may just have come from windowStart_, so the age is measured here as well; a full
    // window is saved by Close instead.
    if (now - window["startedAt"].get<double>() >= WindowSeconds) {
      Close(std::move(window));
    } else {
      window_.TrySave(window);
    }
  } catch (const CoreRefusedException&) {
    log_(QStringLiteral("счётчики: ") + activity + QStringLiteral(" — ") + kRefusal);
  }
}

void UsageCounters::Dictated(const Dictation& d) {
  Count(QStringLiteral("диктовка"), [&d](json& window) {
    const char* bucket = d.Translated ? "translatedDictation" : "plainDictation";
    // The core does the adding: it takes the bucket's old state with the new dictation and returns
    // the state to store.
    window[bucket] = Parsed(CoreBridge::AddDictation(StateOf(window, bucket), d.Seconds, d.Characters, d.Latency,
                                                     d.TailTimedOut, d.Recognize, d.Translate, d.Style));
    AddOne(window, "dictationByMode", ModeOfPress(d.PressAction));
    AddOne(window, "dictationByLanguage", OrUnknown(d.Language));
    AddOne(window, "dictationByPreset", d.Preset);
    AddOne(window, "dictationByCompute", QStringLiteral("onnx"));
    // The language pair is counted only for translations; the counts above cover both kinds.
    if (d.Translated) AddOne(window, "dictationByPair", Pair(d.Language, d.Target));
    if (!d.Model.isEmpty()) window["model"] = d.Model.toStdString();
  });
}

void UsageCounters::Secretary(double seconds, std::int64_t characters, const QString& language,
                              std::int64_t recognitionMilliseconds) {
  // Without characters nothing is counted, neither the bucket nor the language.
  if (characters <= 0) return;
  Count(QStringLiteral("секретарь"), [&](json& window) {
    window["secretary"] = Parsed(
        CoreBridge::AddToBucket(StateOf(window, "secretary"), seconds, static_cast<std::int32_t>(characters), seconds,
                                0.0, static_cast<double>(recognitionMilliseconds), {}, {}));
    AddOne(window, "secretaryByLanguage", OrUnknown(language));
    AddOne(window, "secretaryByCompute", QStringLiteral("onnx"));
  });
}

void UsageCounters::Subtitles(double seconds, std::int32_t characters, const QString& source, const QString& target,
                              std::optional<double> translate) {
  if (characters <= 0) return;
  Count(QStringLiteral("субтитры"), [&](json& window) {
    window["subtitles"] = Parsed(
        CoreBridge::AddToBucket(StateOf(window, "subtitles"), seconds, characters, {}, 0.0, {}, translate, {}));
    AddOne(window, "subtitlesByPair", Pair(source, target));
  });
}

void UsageCounters::Hover(std::int32_t characters, const QString& source, const QString& target,
                          std::optional<double> translate) {
  if (characters <= 0) return;
  Count(QStringLiteral("перевод под курсором"), [&](json& window) {
    // Hover has no duration, so 0.0 stands where the other activities pass their seconds.
    window["hover"] =
        Parsed(CoreBridge::AddToBucket(StateOf(window, "hover"), 0.0, characters, {}, 0.0, {}, translate, {}));
    AddOne(window, "hoverByPair", Pair(source, target));
  });
}

void UsageCounters::Failed(const QString& reason, const QString& language, const QString& preset) {
  Count(QStringLiteral("неудача диктовки"), [&](json& window) {
    AddOne(window, "dictationFailures", reason);
    AddOne(window, "dictationFailedByLanguage", OrUnknown(language));
    AddOne(window, "dictationFailedByPreset", preset);
  });
}

// The kinds are asked of the core once and kept, and a kind it does not list is dropped. The inner
// block must end before Count, which takes the same lock; Count checks the consent again, so a
// change in between is respected.
void UsageCounters::Keyboard(const QString& kind) {
  {
    std::lock_guard guard(FilesLock());
    if (!Agreed()) return;
    try {
      if (!keyboardKinds_) keyboardKinds_ = CoreBridge::UsageKeyboardKinds();
    } catch (const CoreRefusedException&) {
      log_(QStringLiteral("счётчики: клавиатура — ") + kRefusal);
      return;
    }
    if (!keyboardKinds_->contains(kind)) return;
  }
  Count(QStringLiteral("клавиатура"), [&](json& window) { AddOne(window, "keyboardByKind", kind); });
}

void UsageCounters::CloseIfExpired() {
  json window = window_.Load();
  const auto started = window.find("startedAt");
  if (started != window.end() && started->is_number() && clock_() - started->get<double>() >= WindowSeconds) {
    Close(std::move(window));
  }
}

// Turns the window into a queued event and saves a fresh one that keeps the queue and the model.
// It may throw when the core refuses.
void UsageCounters::Close(json window) {
  const double now = clock_();
  const auto started = window.find("startedAt");
  // No start means that nothing was counted yet: only the start in memory moves, and the stored
  // queue stays untouched.
  if (started == window.end() || !started->is_number()) {
    windowStart_ = now;
    return;
  }
  const double startedAt = started->get<double>();
  json queue = ArrayAt(window, "queue");
  // Taken out before the core sees the window, so that the event is made from the counters alone.
  window.erase("queue");
  const auto [event, empty] = CoreBridge::WindowEvent(MachineFacts::AppVersion(), WindowSeconds, window);
  // Moved only once the event is made, so a refusal by WindowEvent leaves the start and the stored
  // window as they were.
  windowStart_ = now;
  if (!empty) {
    // The event is dated by the window's start, in milliseconds: 1000.5 seconds becomes 1000500.
    queue.push_back(Queued(QStringLiteral("usage.window"), std::llround(startedAt * 1000), Parsed(event)));
  }
  Trim(queue);
  // Carries no startedAt; the next counted activity fills it in from windowStart_.
  json fresh = {{"queue", queue}};
  if (window.contains("model")) fresh["model"] = window["model"];
  window_.TrySave(fresh);
}

// Wraps an event for the queue. Only the inner event is sent: the id serves to find the entry
// again in Forget and MoveWizardQueue, and at, in seconds, tells SendDue how long it has waited.
// The ts in the event is in milliseconds.
json UsageCounters::Queued(const QString& name, std::int64_t ts, const json& props) const {
  json event = json::object();
  event["name"] = name.toStdString();
  event["ts"] = ts;
  event["props"] = props;
  json queued = json::object();
  queued["id"] = QUuid::createUuid().toString(QUuid::Id128).toStdString();
  queued["at"] = clock_();
  queued["event"] = std::move(event);
  return queued;
}

// Drops from the front, so the oldest go first: with a limit of 10, a queue of 12 loses its first
// two. A negative limit counts as 0 and empties the queue.
void UsageCounters::Trim(json& queue) {
  const auto most = static_cast<std::size_t>(std::max(0, CoreBridge::UsageLimits().MaxQueued));
  if (queue.size() > most) queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(queue.size() - most));
}

// Returns false only when the window could not be saved; the wizard's store is then left whole for
// another try.
bool UsageCounters::MoveWizardQueue() {
  const json wizard = ArrayAt(onboarding_.Load(), "queue");
  if (wizard.empty()) return true;
  json window = window_.Load();
  json queue = ArrayAt(window, "queue");
  for (const json& event : wizard) {
    // An earlier move may have saved the window but failed to clear the wizard's store. Matching
    // by id keeps such events from being queued twice.
    const bool known = std::any_of(queue.begin(), queue.end(), [&event](const json& queued) {
      return queued.is_object() && event.is_object() && queued.value("id", json()) == event.value("id", json());
    });
    if (!known) queue.push_back(event);
  }
  Trim(queue);
  window["queue"] = queue;
  // Saved before the wizard's store is cleared, so a failure between the two steps repeats events,
  // which the id check catches, rather than losing them.
  if (!window_.TrySave(window)) return false;
  onboarding_.TryClear();
  return true;
}

void UsageCounters::QueueInto(const UsageWindowStore& store, const OnboardingEvent& event) {
  json object = store.Load();
  json queue = ArrayAt(object, "queue");
  queue.push_back(Queued(event.Name, static_cast<std::int64_t>(std::llround(clock_() * 1000)), event.Props));
  Trim(queue);
  object["queue"] = queue;
  store.TrySave(object);
}

// Needs FilesLock held. Without an answer the event waits in the wizard's store, after a yes it
// joins the window's queue, and after a no it is dropped.
void UsageCounters::RecordOnboardingLocked(const OnboardingEvent& event) {
  if (!count_) return;
  try {
    const std::optional<bool> consent = consent_.Load();
    if (!consent) {
      QueueInto(onboarding_, event);
    } else if (*consent) {
      // When the waiting events cannot be moved, the new one lines up behind them in the wizard's
      // store, which keeps their order.
      QueueInto(MoveWizardQueue() ? window_ : onboarding_, event);
      lastActivity_ = clock_();
    }
  } catch (const CoreRefusedException&) {
    log_(QStringLiteral("онбординг: очередь — ") + kRefusal);
  }
}

void UsageCounters::RecordOnboarding(const OnboardingEvent& event) {
  std::lock_guard guard(FilesLock());
  RecordOnboardingLocked(event);
}

void UsageCounters::SaveConsent(bool accepted, bool recordWizardEvent) {
  std::lock_guard guard(FilesLock());
  // Recorded under the old consent, before the new one is saved. At a first answer it therefore
  // lands in the wizard's store, from where a yes moves it on and a no clears it.
  if (recordWizardEvent) RecordOnboardingLocked(OnboardingEvent::Consent(accepted));
  // Going from no to yes needs both stores emptied first. If that fails, the no stays in force, so
  // that leftovers from before are not sent.
  if (accepted && consent_.Load() == false && !(window_.TryClear() && onboarding_.TryClear())) return;
  consent_.Save(accepted);
  if (!accepted) {
    window_.TryClear();
    onboarding_.TryClear();
    return;
  }
  try {
    // A refusal here is only logged: the consent is already saved, and SendDue and TakeBatch try
    // the move again.
    MoveWizardQueue();
  } catch (const CoreRefusedException&) {
    log_(QStringLiteral("онбординг: перенос очереди — ") + kRefusal);
  }
}

bool UsageCounters::SendDue() {
  std::lock_guard guard(FilesLock());
  if (!Agreed() || !MoveWizardQueue()) return false;
  CloseIfExpired();
  const json queue = ArrayAt(window_.Load(), "queue");
  if (queue.empty()) return false;
  const double now = clock_();
  const json& oldest = queue.front();
  // An entry without a readable time counts as queued now.
  const double o = oldest.is_object() && oldest.value("at", json()).is_number() ? oldest["at"].get<double>() : now;
  const auto limits = CoreBridge::UsageLimits();
  // Waits for a quiet spell after the last activity, but not beyond the longest hold. With a quiet
  // time of 60, a hold of 600 and the oldest entry at 1000, activity at 1300 makes it due at 1360,
  // and activity at 1590 at 1600 instead of 1650. A later nextAttempt_ still holds it back.
  return now >= nextAttempt_ &&
         now >= std::min(std::max(lastActivity_, o) + limits.QuietSeconds, o + limits.MaxHoldSeconds);
}

// Copies events from the front of the queue and removes nothing, so a failed upload loses none.
// ids gets one entry for each event in the batch, for Forget.
std::optional<json> UsageCounters::TakeBatch(bool closing, std::vector<std::string>& ids) {
  std::lock_guard guard(FilesLock());
  if (!Agreed() || !MoveWizardQueue()) return std::nullopt;
  // When closing, SendAsync has already closed the window, whatever its age.
  if (!closing) CloseIfExpired();
  const json queue = ArrayAt(window_.Load(), "queue");
  json batch = json::array();
  std::size_t size = 512;
  for (const json& queued : queue) {
    if (batch.size() >= static_cast<std::size_t>(BatchEvents)) break;
    if (!queued.is_object() || !queued.contains("event")) continue;
    const std::size_t length = queued["event"].dump().size();
    // The first event is taken even when it alone exceeds BatchBytes; otherwise it would block the
    // queue behind it for good.
    if (!batch.empty() && size + length > BatchBytes) break;
    size += length + 30;
    batch.push_back(queued["event"]);
    ids.push_back(queued.value("id", json("")).is_string() ? queued["id"].get<std::string>() : std::string());
  }
  if (batch.empty()) return std::nullopt;
  return batch;
}

// Loads the window anew and removes by id, not by position: the lock was free during the upload,
// so counting may have added entries or trimmed the front.
void UsageCounters::Forget(const std::vector<std::string>& ids) {
  std::lock_guard guard(FilesLock());
  json window = window_.Load();
  json queue = ArrayAt(window, "queue");
  json kept = json::array();
  for (const json& queued : queue) {
    const bool sent = queued.is_object() && queued.value("id", json()).is_string() &&
                      std::find(ids.begin(), ids.end(), queued["id"].get<std::string>()) != ids.end();
    if (!sent) kept.push_back(queued);
  }
  window.erase("queue");
  if (!kept.empty()) window["queue"] = kept;
  // With neither queue nor counters left the store is cleared rather than saved as an empty
  // object.
  if (window.empty()) {
    window_.TryClear();
  } else {
    window_.TrySave(window);
  }
}

void UsageCounters::Settle(Attempt attempt) {
  std::lock_guard guard(FilesLock());
  const double now = clock_();
  double quiet = 0;
  try {
    quiet = CoreBridge::UsageLimits().QuietSeconds;
  } catch (const CoreRefusedException&) {
    log_(QStringLiteral("счётчики: отправка — ") + kRefusal);
  }
  if (attempt == Attempt::Failed) {
    ++failures_;
    // The wait doubles with each failure in a row, up to an hour. With a quiet time of 60 the
    // first failure waits 60 seconds, the third 240, and the seventh 3600 instead of 3840. The
    // exponent stops at 16.
    nextAttempt_ = now + std::min(3600.0, std::ldexp(1.0, std::min(failures_ - 1, 16)) * quiet);
  } else if (attempt == Attempt::Delivered) {
    failures_ = 0;
    nextAttempt_ = now + quiet;
  } else {
    // An attempt with nothing to send may push the next one back but never brings it forward, so
    // the wait after a failure stands.
    nextAttempt_ = std::max(nextAttempt_, now + quiet);
  }
}

QCoro::Task<bool> UsageCounters::SendAsync(bool signedIn, UsageSender::ProofMaker proof,
                                           std::shared_ptr<UsageSender> sender, bool closing,
                                           CancellationToken cancellation) {
  // Done before the upload gate, so the last window is put in the queue even when another upload
  // is still running.
  if (closing) {
    std::lock_guard guard(FilesLock());
    if (Agreed()) Close(window_.Load());
  }
  bool idle = false;
  // Admits one upload at a time; a second caller gets false at once and leaves the timing alone.
  // An atomic flag serves here because FilesLock must not be held across the co_await.
  if (!uploading_.compare_exchange_strong(idle, true)) co_return false;
  // Opens the gate on every way out, exceptions included; left shut, it would stop all later
  // uploads.
  struct Free {
    std::atomic<bool>& gate;
    ~Free() { gate = false; }
  } release{uploading_};
  Attempt attempt = Attempt::Nothing;
  try {
    std::vector<std::string> ids;
    std::optional<json> batch = TakeBatch(closing, ids);
    if (batch) {
      const bool delivered = co_await sender->SendAsync(std::move(*batch), signedIn, proof, cancellation);
      if (delivered) Forget(ids);
      attempt = delivered ? Attempt::Delivered : Attempt::Failed;
    }
  } catch (...) {
    // Whatever was thrown, a cancellation included, counts as a failure and lengthens the wait
    // before it goes on to the caller. The batch is still in the queue.
    Settle(Attempt::Failed);
    throw;
  }
  Settle(attempt);
  co_return attempt == Attempt::Delivered;
}
