#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLockFile>
#include <QtCore/QProcess>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QLocalSocket>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/BugReportAndLog.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/RuntimeFolder.h"
#include "Shell/InstanceSocket.h"
#include "Shell/SingleInstance.h"

namespace {

using Environment = std::function<void(QProcessEnvironment&)>;

// A raw, non-blocking caller of the socket at `path`; -1 when it cannot connect.
int CallSocket(const QString& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray name = QFile::encodeName(path);
  std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
  const int caller = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (::connect(caller, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    ::close(caller);
    return -1;
  }
  return caller;
}

// Whether the other end closed the caller's connection.
bool Dropped(int caller) {
  char byte = 0;
  return ::recv(caller, &byte, 1, 0) == 0;
}

// Hears a line and hangs up, counting.
InstanceSocket::Heard Counting(int& heard) {
  return [&heard](QLocalSocket& connection) {
    if (!connection.canReadLine()) return;
    ++heard;
    connection.disconnectFromServer();
  };
}

// Each test gets a runtime folder of its own, shared with the copies of the program it starts.
class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  }
  void TearDown() override {
    for (QProcess* copy : copies) {
      copy->kill();
      copy->waitForFinished();
      delete copy;
    }
    qputenv("XDG_RUNTIME_DIR", previousRuntime);
  }

  // Starts the program with `arguments`, as a restart does when `restarted`, in the environment
  // that `change` changes.
  QProcess& StartCopy(const QStringList& arguments, bool restarted = false, const Environment& change = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    if (restarted) environment.insert(QString::fromLatin1(SingleInstance::RestartVariable), QStringLiteral("1"));
    if (change) change(environment);
    auto* copy = new QProcess;
    copies.push_back(copy);
    copy->setProcessEnvironment(environment);
    copy->start(QStringLiteral(PELKOVOX_PROGRAM), arguments);
    EXPECT_TRUE(copy->waitForStarted());
    return *copy;
  }

  // Runs the event loop until `done` or a generous deadline; answers `done`.
  static bool Until(const std::function<bool()>& done) {
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
  }

  // The process that holds the claim, 0 when none does.
  static qint64 Holder() {
    QLockFile lock(SingleInstance::LockPath(SingleInstance::DefaultName));
    qint64 pid = 0;
    QString host, application;
    return lock.getLockInfo(&pid, &host, &application) ? pid : 0;
  }

  QTemporaryDir runtime;
  QTemporaryDir data;
  QByteArray previousRuntime;
  std::vector<QProcess*> copies;
  int shows = 0;
  std::vector<std::int64_t> links;
};

TEST_F(SingleInstanceTest, ALaterLaunchTellsTheRunningCopyAndEnds) {
  std::unique_ptr<SingleInstance> claim = SingleInstance::Claim(SingleInstance::DefaultName, std::nullopt);
  ASSERT_TRUE(claim);
  claim->StartListening([this] { ++shows; }, [this](std::int64_t report) { links.push_back(report); });

  struct Case {
    const char* name;
    QStringList arguments;
    int shows;
    std::vector<std::int64_t> links;
  };
  const Case cases[] = {
      {"a plain launch shows the running copy", {}, 1, {}},
      {"a reports link crosses whole",
       {QStringLiteral("pelkovox://reports/9223372036854775807")},
       1,
       {std::numeric_limits<std::int64_t>::max()}},
  };
  for (const Case& c : cases) {
    QProcess& copy = StartCopy(c.arguments);
    ASSERT_TRUE(Until([&] { return copy.state() == QProcess::NotRunning; })) << c.name;
    EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit) << c.name;
    EXPECT_EQ(copy.exitCode(), 0) << c.name;
    EXPECT_TRUE(Until([&] { return shows == c.shows && links == c.links; })) << c.name;
  }
  // Switches that ask for nothing start the program beside the running copy: no claim, no word
  // to it.
  for (const QStringList& arguments :
       {QStringList{QStringLiteral("--self-test")}, QStringList{QStringLiteral("--out"), QStringLiteral("report.txt")}}) {
    QProcess& copy = StartCopy(arguments);
    QDeadlineTimer settle(3000);
    while (!settle.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(copy.state(), QProcess::Running) << arguments.join(u' ').toStdString();
    EXPECT_EQ(Holder(), QCoreApplication::applicationPid());
    copy.kill();
    copy.waitForFinished();
  }
  // Other arguments neither claim nor signal.
  QProcess& other = StartCopy({QStringLiteral("--unknown")});
  ASSERT_TRUE(Until([&] { return other.state() == QProcess::NotRunning; }));
  EXPECT_EQ(other.exitCode(), 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(shows, 1);
}

TEST_F(SingleInstanceTest, ARestartedCopyWaitsForTheOldOneToLetGo) {
  std::unique_ptr<SingleInstance> claim = SingleInstance::Claim(SingleInstance::DefaultName, std::nullopt);
  ASSERT_TRUE(claim);
  claim->StartListening([this] { ++shows; }, [](std::int64_t) {});
  QProcess& restarted = StartCopy({}, true);
  // The old copy still runs its shutdown for a moment before it lets go of the claim.
  QDeadlineTimer shutdown(300);
  while (!shutdown.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(restarted.state(), QProcess::Running);
  claim->Dispose();

  ASSERT_TRUE(Until([&] { return Holder() == restarted.processId(); }));
  EXPECT_EQ(restarted.state(), QProcess::Running);
  EXPECT_EQ(shows, 0);  // it waited instead of asking the old copy to show itself
}

TEST_F(SingleInstanceTest, DisposingEndsListeningAndReleasesTheClaim) {
  std::unique_ptr<SingleInstance> claim = SingleInstance::Claim(SingleInstance::DefaultName, std::nullopt);
  ASSERT_TRUE(claim);
  claim->StartListening([this] { ++shows; }, [](std::int64_t) {});
  EXPECT_FALSE(SingleInstance::Claim(SingleInstance::DefaultName, std::nullopt));
  EXPECT_TRUE(Until([&] { return shows == 1; }));
  claim->Dispose();
  claim->Dispose();
  EXPECT_TRUE(SingleInstance::Claim(SingleInstance::DefaultName, std::nullopt));
}

TEST_F(SingleInstanceTest, StartsThatCannotGoOnSayWhyAndEnd) {
  const QString lock = SingleInstance::LockPath(SingleInstance::DefaultName);
  const QString folder = runtime.path() + QStringLiteral("/a-folder");
  ASSERT_TRUE(QDir().mkpath(folder));
  const Environment noDisplay = [](QProcessEnvironment& environment) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(QString::fromLatin1(name));
  };
  // No runtime folder given, and a file where the private one in the temporary folder would be.
  const QString temporary = runtime.path() + QStringLiteral("/tmp");
  ASSERT_TRUE(QDir().mkpath(temporary));
  QFile(temporary + QStringLiteral("/runtime-") + QString::number(::geteuid())).open(QIODevice::WriteOnly);
  const Environment noPrivateFolder = [&temporary](QProcessEnvironment& environment) {
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("TMPDIR"), temporary);
  };
  struct Case {
    const char* name;
    QStringList arguments;
    Environment change;
    // Made before the start, removed after it.
    QString lockFolder;
    int code;
    QString said;
  };
  const Case cases[] = {
      {"a plain start without a display", {}, noDisplay, QString(), 1, QStringLiteral("no display answers")},
      {"a folder at the lock path", {}, {}, lock, 1, QStringLiteral("is not a file")},
      {"no private runtime folder", {}, noPrivateFolder, QString(), 1,
       QStringLiteral("no private runtime folder: the runtime folder %1/runtime-%2 is not a private folder of this user")
           .arg(temporary)
           .arg(::geteuid())},
      {"the report file is a folder",
       {QStringLiteral("--self-test"), QStringLiteral("dictation"), QStringLiteral("--out"), folder},
       {}, QString(), 1, QStringLiteral("cannot be written: Is a directory")},
      {"the report file's folder is missing",
       {QStringLiteral("--self-test"), QStringLiteral("dictation"), QStringLiteral("--out"), folder + QStringLiteral("/no/r.txt")},
       {}, QString(), 1, QStringLiteral("cannot be written: No such file or directory")},
      {"a reports link beside a self-test starts nothing, quietly",
       {QStringLiteral("--self-test"), QStringLiteral("dictation"), QStringLiteral("pelkovox://reports/5")},
       {}, QString(), 0, QString()},
  };
  for (const Case& c : cases) {
    if (!c.lockFolder.isEmpty()) {
      ASSERT_TRUE(QDir().mkpath(c.lockFolder)) << c.name;
    }
    QProcess& copy = StartCopy(c.arguments, false, c.change);
    ASSERT_TRUE(Until([&] { return copy.state() == QProcess::NotRunning; })) << c.name;
    const QString said = QString::fromUtf8(copy.readAllStandardError());
    EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit) << c.name;
    EXPECT_EQ(copy.exitCode(), c.code) << c.name;
    EXPECT_TRUE(said.contains(c.said)) << c.name << ": " << said.toStdString();
    // One sentence (none for a quiet end), and nothing of the platform's own complaints.
    EXPECT_EQ(said.count(QLatin1Char('\n')), c.said.isEmpty() ? 0 : 1) << c.name << ": " << said.toStdString();
    if (!c.lockFolder.isEmpty()) QDir(c.lockFolder).removeRecursively();
  }
}

// A caller that says more than a message's length without ending its line is not ours: it is cut
// off and the copy still hears the next launch. Callers still connected when the copy ends are
// dropped with it.
TEST_F(SingleInstanceTest, AnOverLongMessageIsCutOffAndCallersEndWithTheCopy) {
  std::unique_ptr<SingleInstance> claim = SingleInstance::Claim(SingleInstance::DefaultName, std::nullopt);
  ASSERT_TRUE(claim);
  claim->StartListening([this] { ++shows; }, [this](std::int64_t report) { links.push_back(report); });
  const QString path = SingleInstance::SocketPath(SingleInstance::DefaultName);
  const int talker = CallSocket(path);
  ASSERT_GE(talker, 0);
  const QByteArray noise(100, 'x');
  ASSERT_EQ(::write(talker, noise.constData(), noise.size()), noise.size());
  EXPECT_TRUE(Until([&] { return Dropped(talker); }));
  ::close(talker);
  EXPECT_FALSE(SingleInstance::Claim(SingleInstance::DefaultName, std::nullopt));
  EXPECT_TRUE(Until([&] { return shows == 1; }));
  EXPECT_TRUE(links.empty());

  const int waiting = CallSocket(path);
  ASSERT_GE(waiting, 0);
  QCoreApplication::processEvents();  // accepted: the copy holds the connection
  claim.reset();
  EXPECT_TRUE(Dropped(waiting));
  ::close(waiting);
}

// A copy that cannot listen says why in its log and runs on; a later launch gives up telling it and
// ends without starting a second copy.
TEST_F(SingleInstanceTest, ACopyThatCannotListenSaysWhyAndALaterLaunchEnds) {
  const bool consent = ReportConsentStore().Load();
  ReportConsentStore().Save(true);  // the log is written only with the consent
  const auto restore = qScopeGuard([&] { ReportConsentStore().Save(consent); });
  QTemporaryDir deep;
  const QString longRuntime = deep.path() + u'/' + QString(110, u'r');
  ASSERT_TRUE(QDir().mkpath(longRuntime));
  ASSERT_TRUE(QFile::setPermissions(longRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  struct Case {
    const char* name;
    std::function<void()> prepare;
    QString said;
  };
  const Case cases[] = {
      {"a folder at the socket path", [] { QDir().mkpath(SingleInstance::SocketPath(SingleInstance::DefaultName)); },
       QStringLiteral("Address already in use")},
      {"a runtime folder too deep for a socket", [&] { qputenv("XDG_RUNTIME_DIR", longRuntime.toLocal8Bit()); },
       QStringLiteral("is too long")},
  };
  for (const Case& c : cases) {
    AppLog::StartFresh();
    c.prepare();
    std::unique_ptr<SingleInstance> claim = SingleInstance::Claim(SingleInstance::DefaultName, std::nullopt);
    ASSERT_TRUE(claim) << c.name;
    claim->StartListening([this] { ++shows; }, [](std::int64_t) {});
    const QStringList said = AppLog::Snapshot().filter(QStringLiteral("единственный экземпляр: не слушаем — "));
    ASSERT_EQ(said.size(), 1) << c.name << ": " << AppLog::Snapshot().join(u'\n').toStdString();
    EXPECT_TRUE(said.front().contains(c.said)) << c.name << ": " << said.front().toStdString();
    EXPECT_FALSE(SingleInstance::Claim(SingleInstance::DefaultName, std::nullopt)) << c.name;
    QCoreApplication::processEvents();
    EXPECT_EQ(shows, 0) << c.name;
  }
}

TEST_F(SingleInstanceTest, AnythingAtTheLockPathThatIsNoLockIsAnError) {
  const QString lock = SingleInstance::LockPath(SingleInstance::DefaultName);
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"a folder", [&] { QDir().mkpath(lock); }},
      {"a file that is no lock", [&] {
         QFile file(lock);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write("not a lock");
       }},
  };
  for (const auto& [name, make] : cases) {
    make();
    EXPECT_THROW(SingleInstance::Claim(SingleInstance::DefaultName, std::nullopt), std::runtime_error) << name;
    QDir(lock).removeRecursively();
    QFile::remove(lock);
    EXPECT_TRUE(SingleInstance::Claim(SingleInstance::DefaultName, std::nullopt)) << name;
  }
}

TEST_F(SingleInstanceTest, ARuntimeFolderNotTheUsersOwnIsPassedOverForAPrivateOne) {
  // The fallback lies in the temporary folder under a fixed name: here in one of the test's own.
  QTemporaryDir temporary;
  const QByteArray previousTemporary = qgetenv("TMPDIR");
  qputenv("TMPDIR", temporary.path().toLocal8Bit());
  const auto restore = qScopeGuard([&] {
    if (previousTemporary.isNull()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", previousTemporary);
  });
  // Everybody may enter it: not private, whoever owns it.
  ASSERT_TRUE(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                        QFile::ReadOther | QFile::ExeOther));
  const RuntimeFolder::Choice choice = RuntimeFolder::Choose();
  EXPECT_EQ(choice.Path, QDir::tempPath() + QStringLiteral("/runtime-") + QString::number(::geteuid()));
  EXPECT_TRUE(RuntimeFolder::IsPrivate(choice.Path));
  EXPECT_TRUE(choice.Problem.contains(runtime.path())) << choice.Problem.toStdString();
  // A name of its own: the fallback folder is shared with everything else of this user.
  const QString name = QStringLiteral("Local\\com.pelkovox.foreign-runtime-test");
  EXPECT_TRUE(SingleInstance::LockPath(name).startsWith(choice.Path + QLatin1Char('/')));
  EXPECT_TRUE(SingleInstance::Claim(name, std::nullopt));
}

TEST_F(SingleInstanceTest, SigtermAndSigintEndTheProgramAsTheQuitDoes) {
  for (const int signal : {SIGTERM, SIGINT}) {
    QProcess& copy = StartCopy({});
    const QString socket = SingleInstance::SocketPath(SingleInstance::DefaultName);
    // Listening comes once the shell has started.
    ASSERT_TRUE(Until([&] { return QFile::exists(socket) && Holder() == copy.processId(); })) << signal;
    ::kill(static_cast<pid_t>(copy.processId()), signal);
    ASSERT_TRUE(Until([&] { return copy.state() == QProcess::NotRunning; })) << signal;
    EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit) << signal;
    EXPECT_EQ(copy.exitCode(), 0) << signal;
    // The claim and its socket are released.
    EXPECT_FALSE(QFile::exists(socket)) << signal;
    EXPECT_FALSE(QFile::exists(SingleInstance::LockPath(SingleInstance::DefaultName))) << signal;
  }
}

TEST_F(SingleInstanceTest, IdleCallersAreDroppedAndNoMoreThanTheCapAreHeldAtOnce) {
  int heard = 0;
  InstanceSocket socket(Counting(heard));
  const QString path = runtime.path() + QStringLiteral("/idle.link");
  ASSERT_EQ(socket.Listen(path), QString());
  std::vector<int> idle;
  for (int i = 0; i < InstanceSocket::MaxConnections + 4; ++i) idle.push_back(CallSocket(path));
  int most = 0;
  EXPECT_TRUE(Until([&] {
    most = std::max(most, socket.Connections());
    return std::all_of(idle.begin(), idle.end(), [](int caller) { return Dropped(caller); });
  }));
  EXPECT_EQ(most, InstanceSocket::MaxConnections);
  for (int caller : idle) ::close(caller);
  // Those that say something are heard as before.
  const int speaker = CallSocket(path);
  ASSERT_EQ(::write(speaker, "show\n", 5), 5);
  EXPECT_TRUE(Until([&] { return heard == 1; }));
  ::close(speaker);
}

TEST_F(SingleInstanceTest, ACopyOutOfDescriptorsKeepsListening) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' runtime checks memory through a pipe of its own: with no descriptor left it
  // reports sound objects as broken, so the starved process cannot be judged under it.
  GTEST_SKIP() << "needs descriptors the sanitizers' runtime would take";
#endif
  int heard = 0;
  InstanceSocket socket(Counting(heard));
  const QString path = runtime.path() + QStringLiteral("/starved.link");
  ASSERT_EQ(socket.Listen(path), QString());
  const int caller = CallSocket(path);
  ASSERT_EQ(::write(caller, "show\n", 5), 5);
  // The running program loaded its core library (which the log asks for its limits) long before;
  // loading it takes a descriptor, so it is loaded here before they run out.
  CoreBridge::LogLimits();
  // No descriptor left for the copy to accept the caller with: the limit sits at the lowest free one.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ::close(lowestFree);
  rlimit lowered = saved;
  lowered.rlim_cur = static_cast<rlim_t>(lowestFree);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
  const bool starved = Until([&] { return socket.Starving(); });
  ::setrlimit(RLIMIT_NOFILE, &saved);
  ASSERT_TRUE(starved);
  EXPECT_EQ(heard, 0);
  EXPECT_TRUE(QFile::exists(path));
  // With descriptors again the waiting caller is heard, and so is a later one.
  EXPECT_TRUE(Until([&] { return heard == 1; }));
  const int later = CallSocket(path);
  ASSERT_EQ(::write(later, "show\n", 5), 5);
  EXPECT_TRUE(Until([&] { return heard == 2; }));
  ::close(caller);
  ::close(later);
}

}  // namespace
