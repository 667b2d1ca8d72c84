#pragma once

#include <QtCore/QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class InstanceSocket;
class QLocalSocket;
class QLockFile;

// The claim of the one running copy per user session: a lock file in the user's private runtime
// folder, held for the life of the process, and a local socket beside it on which later launches
// tell the running copy to show itself ("show") or to open a report ("link <number>"). Both live
// in that folder, which only the user can enter, so no other user can speak to the copy.
class SingleInstance {
 public:
  // The session-local name; the files are named after the part behind "Local\".
  static const QString DefaultName;
  // Set in the environment of a copy that a restart starts: that copy waits up to `RestartWait`
  // for the old one to let go of the claim.
  static constexpr const char* RestartVariable = "PELKOVOX_RESTARTED";
  static constexpr std::chrono::milliseconds RestartWait{5000};

  // The claim, or none when another copy holds it; that copy has then been told to show itself or
  // to open the report `link`. `waitForRelease` lets a copy that a restart started wait for the
  // old copy to let go of the claim before it gives up. Anything at the lock path that is not a
  // lock of a running copy (a folder, a file that cannot be read or is no lock), and a lock that
  // cannot be made, throws std::runtime_error with a sentence for the user.
  static std::unique_ptr<SingleInstance> Claim(const QString& name, std::optional<std::int64_t> link,
                                               std::chrono::milliseconds waitForRelease = std::chrono::milliseconds(0));

  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Listens from now on; the callbacks run on the calling thread, from its event loop. A later
  // launch keeps trying to reach the copy for a while, so one that came between the claim and now
  // is heard too. A link whose number is not positive is ignored.
  void StartListening(std::function<void()> onShow, std::function<void(std::int64_t)> onLink);
  // Stops listening and releases the claim; later calls do nothing.
  void Dispose();

  // The lock file and the socket of a name, in the private runtime folder.
  static QString LockPath(const QString& name);
  static QString SocketPath(const QString& name);

 private:
  SingleInstance(QString name, std::unique_ptr<QLockFile> lock);
  void Read(QLocalSocket& socket);
  static void Signal(const QString& name, std::optional<std::int64_t> link);

  QString name_;
  std::unique_ptr<QLockFile> lock_;
  std::unique_ptr<InstanceSocket> server_;
  std::function<void()> onShow_;
  std::function<void(std::int64_t)> onLink_;
};
