#pragma once

#include <QtCore/QString>

// The history text size, in "history-font.json", kept within the core's font limits.
class HistoryFontStore {
 public:
  HistoryFontStore();
  explicit HistoryFontStore(QString path);

  // The stored size, or 14 for a missing or unreadable file, within the limits.
  double Load() const;
  // Moves the size by a signed count of the core's font steps, stores it and answers it. Without
  // the core's limits the size stays and nothing is written; file failures are ignored.
  double Adjust(int steps) const;
  bool CanGrow() const;
  bool CanShrink() const;
  // File failures are ignored.
  void ResetToDefault() const;

  // The size within the core's font limits; unchanged when the core gives none.
  static double Clamped(double size);
  // The core's largest (or smallest) font size; the fallback when the core gives none.
  static double LimitOr(double fallback, bool maximum);

 private:
  QString path_;
};
