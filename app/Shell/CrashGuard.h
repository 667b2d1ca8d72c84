#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

class QEvent;
class QObject;

// Writes every failure that leaves an event handler, and the one that ends the process, to the
// program log, and keeps a burst of identical failures from flooding it. On an ordinary tray start
// the program goes on after a failure on the UI thread.
class CrashGuard {
 public:
  CrashGuard() = delete;

  // Counts failures by key: the first is logged in full, then at most one short line per key every
  // 10 s, carrying the running total. Entries are never removed.
  class RepeatFilter {
   public:
    struct Decision {
      std::int32_t Count = 0;
      bool Log = false;
      bool First = false;
      bool operator==(const Decision&) const = default;
    };
    Decision Decide(const QString& key, const QDateTime& now);

   private:
    std::mutex mu_;
    std::map<QString, std::pair<std::int32_t, QDateTime>> seen_;
  };

  static constexpr const char* KeepRunningPlace = "в интерфейсе, приложение работает дальше";
  static constexpr const char* UiPlace = "в интерфейсе";
  static constexpr const char* EndingPlace = "процесс завершается";
  static constexpr const char* UnawaitedPlace = "в фоновой задаче, результата которой никто не ждал";

  // Subscribes the process end and the tasks nobody awaits; the event boundary asks `KeepsRunning`.
  static void Install(bool keepRunning);
  static bool KeepsRunning();

  // Logs one failure through the process-wide filter; `thrower` names the handler that threw (empty
  // when unknown). Without a failure the place is the key.
  static void Note(const QString& where, std::exception_ptr failure, const QString& thrower = QString(),
                   const QDateTime& now = QDateTime::currentDateTimeUtc());
  // "<type's full name>|<thrower>", or the place when there is no failure.
  static QString Key(const QString& where, std::exception_ptr failure, const QString& thrower);
  // The handler an event reaches: the receiver's class, its object name when it has one, and the
  // event's type.
  static QString Handler(const QObject* receiver, const QEvent* event);

  // The event boundary: delivers the event; a failure that leaves it is noted and, while the
  // program keeps running, the event counts as not handled. Otherwise the process ends.
  static bool Deliver(QObject* receiver, QEvent* event, const std::function<bool()>& deliver);

  static RepeatFilter& Filter();
};
