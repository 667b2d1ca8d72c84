#include "Windows/HangWatchdogPolicy.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

bool HangWatchdogPolicy::ShouldSample(double now, double lastAnswer, std::optional<double> lastSample,
                                      std::optional<double> previousTick) const {
  // A late tick means the watchdog itself was held up (sleep, a paused machine): the UI thread's
  // silence proves nothing then.
  if (previousTick && now - *previousTick > 2.5 * TickInterval) return false;
  if (now - lastAnswer < Threshold) return false;
  return !lastSample || now - *lastSample >= Cooldown;
}

QString HangWatchdogPolicy::FileName(const QDateTime& localTime) {
  return QStringLiteral("hang-") + localTime.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".txt");
}

QStringList HangWatchdogPolicy::FilesToDelete(const QStringList& fileNames) const {
  static const QRegularExpression report(QStringLiteral("^hang-\\d{8}-\\d{6}\\.txt$"));
  QStringList reports;
  for (const QString& name : fileNames) {
    if (report.match(name).hasMatch()) reports.append(name);
  }
  std::sort(reports.begin(), reports.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
  qsizetype excess = reports.size() - std::max<std::int32_t>(MaxFiles, 0);
  return excess > 0 ? reports.mid(0, excess) : QStringList();
}
