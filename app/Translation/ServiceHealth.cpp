/*
 * Keeps one JSON state per service and passes it to the core, which answers with a permission.
 * `Begin` only reads that state, while `Record` replaces it with the core's next one. Beside it
 * runs a separate note of when trouble began, from which the length of an outage is worked out.
 */
#include "Translation/ServiceHealth.h"

#include <QtCore/QDateTime>

#include <algorithm>

#include "Windows/MachineFacts.h"

ServiceHealth& ServiceHealth::Instance() {
  static ServiceHealth health;
  return health;
}

ServiceHealth::ServiceHealth(std::function<double()> clock)
    : clock_(clock ? std::move(clock) : std::function<double()>(&ServiceHealthClock::Now)) {}

CoreBridge::ServicePermission ServiceHealth::Begin(const QString& service) {
  std::lock_guard lock(mu_);
  return CoreBridge::ServiceHealthPermission(states_.value(service, CoreBridge::Json()), clock_());
}

CoreBridge::ServicePermission ServiceHealth::Record(const QString& service, const QString& outcome,
                                                    const QString& subject) {
  std::lock_guard lock(mu_);
  const double now = clock_();
  // Computed before anything is stored, so an exception here skips both the new state and the
  // trouble bookkeeping. An unknown service starts from a null state.
  CoreBridge::ServiceHealthStep step = CoreBridge::ServiceHealthRecord(states_.value(service, CoreBridge::Json()), outcome, subject, now);
  states_.insert(service, step.State);
  if (outcome == QLatin1String("ok")) {
    auto trouble = troubleSince_.find(service);
    if (trouble != troubleSince_.end()) {
      // Trouble noted at 100 and "ok" at 160 report 60 seconds; a clock set back to 90 reports 0,
      // not a negative time.
      const double seconds = std::max(0.0, now - trouble.value());
      troubleSince_.erase(trouble);
      // The mutex is not recursive and is still held, so a directly connected slot must not call
      // `Begin` or `Record` on this object.
      Q_EMIT Recovered(service, seconds);
    }
  } else if (outcome == QLatin1String("refused") || outcome == QLatin1String("crashed") ||
             outcome == QLatin1String("timedOut")) {
    // Only the first failure in a row sets the start; later ones keep it. Outcomes not listed here
    // neither start nor end trouble.
    if (!troubleSince_.contains(service)) troubleSince_.insert(service, now);
  }
  return step.Permission;
}

QString ServiceHealth::UntilText(const CoreBridge::ServicePermission& permission) {
  if (!permission.Until) return QString();
  return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(*permission.Until)).toLocalTime().toString(QStringLiteral("HH:mm"));
}
