#pragma once

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <mutex>

#include "Foundation/CoreBridge/SettingsSections.h"

// Remembers, per named service ("translation", "localLanguageModel"), how its recent calls went,
// and asks the core's policy whether the service may be called now. It tells when a service that
// had trouble works again. Callers come from any thread; one lock covers the state and the core's
// answers.
class ServiceHealth : public QObject {
  Q_OBJECT

 public:
  // The process-wide memory.
  static ServiceHealth& Instance();

  // `clock` gives whole Unix seconds (UTC).
  explicit ServiceHealth(std::function<double()> clock = nullptr);

  CoreBridge::ServicePermission Begin(const QString& service);
  // `outcome` is "ok", "refused", "crashed", "timedOut" or another outcome the core knows;
  // `subject` what was called. A core refusal leaves the state as it was.
  CoreBridge::ServicePermission Record(const QString& service, const QString& outcome, const QString& subject);
  // The local time until which the service is paused, "HH:mm"; empty without one.
  static QString UntilText(const CoreBridge::ServicePermission& permission);

 Q_SIGNALS:
  // Raised on the recording thread, under the lock.
  void Recovered(const QString& service, double seconds);

 private:
  std::mutex mu_;
  std::function<double()> clock_;
  QHash<QString, CoreBridge::Json> states_;
  QHash<QString, double> troubleSince_;
};
