#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <exception>

// The program's one log, "dictation.log" in the data folder: one Russian message per line. It is
// written only while the user consents to reports and erased when that consent is withdrawn.
// Never log dictated text, secrets or tokens.
class AppLog {
 public:
  AppLog() = delete;

  static void Note(const QString& message);
  // What of a failure the log may keep: a core refusal names its entry and the request's size
  // without the request. The failures themselves never carry an engine's quote (see
  // SystemFailureException::RefusedByEngine), nor a core refusal's request in what().
  static QString Loggable(const std::exception& failure);
  // The same of a kept failure; "" for none or one that is not a std::exception.
  static QString Loggable(const std::exception_ptr& failure);
  // Notes `what`, ": " and the failure's loggable form.
  static void NoteFailure(const QString& what, const std::exception& failure);
  // The launch line, noted once per start.
  static void MarkLaunch(const QString& version);
  static void StartFresh();
  static QStringList Snapshot();
  // Whether the log cannot be kept at its path now (see LogFile::Unusable), and that path.
  static bool Unusable();
  static QString Path();

  // "=== Pelkovox <version> запущен yyyy-MM-dd HH:mm:ss ==="
  static QString LaunchLine(const QString& version, const QDateTime& when);
};
