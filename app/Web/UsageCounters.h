#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Foundation/Stores/UsageConsentStore.h"
#include "Foundation/Stores/UsageWindowStore.h"
#include "Web/OnboardingEvent.h"
#include "Web/UsageSender.h"

// What the program is used for, counted in windows of 300 seconds while the user agrees: each
// finished window becomes one queued event, and the queue goes out in small batches. The wizard's
// events wait in a queue of their own until the consent question is answered. Every read and
// write of the three files happens under one process-wide lock; the upload itself runs outside it.
class UsageCounters {
 public:
  static constexpr double WindowSeconds = 300;
  static constexpr int BatchEvents = 100;
  static constexpr std::size_t BatchBytes = 0x7000;

  struct Dictation {
    bool Translated = false;
    double Seconds = 0;
    std::int32_t Characters = 0;
    double Latency = 0;
    QString PressAction;
    QString Language;
    QString Preset;
    bool TailTimedOut = false;
    QString Target;
    QString Model;
    std::optional<double> Recognize;
    std::optional<double> Translate;
    std::optional<double> Style;
  };

  // The clock is Unix seconds with millisecond precision. Counters that do not `count` (a
  // self-test's, whose dictations and windows are no user's) record and queue nothing.
  explicit UsageCounters(std::function<void(const QString&)> log = {}, UsageWindowStore window = {},
                         UsageConsentStore consent = {}, std::function<double()> clock = {}, bool count = true);
  virtual ~UsageCounters() = default;

  void Dictated(const Dictation& dictation);
  // Virtual so that the secretary's tests can watch what it counts.
  virtual void Secretary(double seconds, std::int64_t characters, const QString& language,
                         std::int64_t recognitionMilliseconds);
  void Subtitles(double seconds, std::int32_t characters, const QString& source, const QString& target,
                 std::optional<double> translate);
  void Hover(std::int32_t characters, const QString& source, const QString& target, std::optional<double> translate);
  void Failed(const QString& reason, const QString& language, const QString& preset);
  void Keyboard(const QString& kind);
  void RecordOnboarding(const OnboardingEvent& event);
  // `recordWizardEvent` queues the wizard's consent event first.
  void SaveConsent(bool accepted, bool recordWizardEvent);

  bool SendDue();
  // One batch; true when it was delivered. A second upload while one runs answers false at once.
  // Only the shell's last upload at exit is cancelled, when it takes too long.
  QCoro::Task<bool> SendAsync(bool signedIn, UsageSender::ProofMaker proof, std::shared_ptr<UsageSender> sender,
                              bool closing, CancellationToken cancellation = {});

 private:
  enum class Attempt { Nothing, Delivered, Failed };

  void Count(const QString& activity, const std::function<void(nlohmann::json&)>& update);
  void CloseIfExpired();
  void Close(nlohmann::json window);
  bool MoveWizardQueue();
  void QueueInto(const UsageWindowStore& store, const OnboardingEvent& event);
  void RecordOnboardingLocked(const OnboardingEvent& event);
  nlohmann::json Queued(const QString& name, std::int64_t ts, const nlohmann::json& props) const;
  static void Trim(nlohmann::json& queue);
  bool Agreed() const;
  std::optional<nlohmann::json> TakeBatch(bool closing, std::vector<std::string>& ids);
  void Forget(const std::vector<std::string>& ids);
  void Settle(Attempt attempt);

  std::function<void(const QString&)> log_;
  UsageWindowStore window_;
  UsageWindowStore onboarding_;
  UsageConsentStore consent_;
  std::function<double()> clock_;
  bool count_;
  double windowStart_ = 0;
  double lastActivity_ = 0;
  double nextAttempt_ = 0;
  std::int32_t failures_ = 0;
  std::atomic<bool> uploading_{false};
  std::optional<QStringList> keyboardKinds_;
};
