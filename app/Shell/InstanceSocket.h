#pragma once

#include <QtCore/QObject>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QLocalSocket;

// The running copy's listening local socket. Unlike a plain local server it never gives up: when
// accepting fails (the process ran out of descriptors) it waits a moment and tries again, and the
// socket file stays. It holds at most `MaxConnections` connections at once, leaving later callers
// waiting in the queue, and closes a connection that has said nothing for `IdleLimit`.
// Everything runs on the thread that made it, from its event loop.
class InstanceSocket : public QObject {
  Q_OBJECT

 public:
  static constexpr int MaxConnections = 8;
  static constexpr std::chrono::milliseconds IdleLimit{2000};
  static constexpr std::chrono::milliseconds RetryAfter{250};

  // Hears each connection's data; it may close the connection.
  using Heard = std::function<void(QLocalSocket& connection)>;

  explicit InstanceSocket(Heard heard);
  // Closes every connection and removes the socket file.
  ~InstanceSocket() override;

  // Listens at `path`, replacing a socket file left there, reachable by this user only. Answers
  // the failure's text, empty when it listens.
  QString Listen(const QString& path);
  int Connections() const { return connections_; }
  // Accepting failed for want of descriptors and waits to try again.
  bool Starving() const { return starving_; }

 private:
  void Accept();
  void Adopt(int descriptor);
  void Resume();

  Heard heard_;
  QString path_;
  int descriptor_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  QTimer retry_;
  int connections_ = 0;
  bool starving_ = false;
};
