#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The program's one log, "dictation.log" in the data folder: one Russian message per line. It is
// written only while the user consents to reports and erased when that consent is withdrawn.
// Never log dictated text, secrets or tokens.
class AppLog {
 public:
  AppLog() = delete;

  static void Note(const QString& message);
  // The launch line, noted once per start.
  static void MarkLaunch(const QString& version);
  static void StartFresh();
  static QStringList Snapshot();

  // "=== Pelkovox <version> запущен yyyy-MM-dd HH:mm:ss ==="
  static QString LaunchLine(const QString& version, const QDateTime& when);
};
