#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>

// When a silent UI thread deserves a stack sample, how a hang report is named, and which old
// reports go. Times are seconds on one monotonic clock.
struct HangWatchdogPolicy {
  double Threshold = 3.0;
  double Cooldown = 60.0;
  std::int32_t MaxFiles = 5;
  double TickInterval = 1.0;

  bool operator==(const HangWatchdogPolicy&) const = default;

  bool ShouldSample(double now, double lastAnswer, std::optional<double> lastSample,
                    std::optional<double> previousTick) const;
  // "hang-yyyyMMdd-HHmmss.txt" of the local time.
  static QString FileName(const QDateTime& localTime);
  // The oldest reports beyond MaxFiles; names that are not reports are never counted.
  QStringList FilesToDelete(const QStringList& fileNames) const;
};
