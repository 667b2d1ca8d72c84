#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QLockFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <functional>
#include <limits>

#include "Shell/SingleInstance.h"

namespace {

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

  // Starts the program with `arguments`, as a restart does when `restarted`.
  QProcess& StartCopy(const QStringList& arguments, bool restarted = false) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    if (restarted) environment.insert(QString::fromLatin1(SingleInstance::RestartVariable), QStringLiteral("1"));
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

}  // namespace

