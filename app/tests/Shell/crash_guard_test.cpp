#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <QCoro/QCoroTimer>

#include <stdexcept>

#include "Foundation/AppLog.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Unawaited.h"
#include "Shell/CrashGuard.h"
#include "await_task.h"

namespace {

using Decision = CrashGuard::RepeatFilter::Decision;

TEST(CrashGuardTest, RepeatFilterLogsTheFirstInFullThenOneLinePerTenSeconds) {
  const QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
  struct Step {
    qint64 atMs;
    const char* key;
    Decision decision;
  };
  const Step steps[] = {
      {0, "a", {1, true, true}},
      {500, "a", {2, false, false}},
      {1000, "a", {3, false, false}},
      {1500, "b", {1, true, true}},  // another key counts on its own
      {1500, "a", {4, false, false}},
      {2000, "a", {5, false, false}},
      {12000, "a", {6, true, false}},  // the short repeat line with the total
      {21999, "a", {7, false, false}},  // ten seconds from the last logged line, not from the first
      {22000, "a", {8, true, false}},
  };
  CrashGuard::RepeatFilter filter;
  for (const Step& step : steps) {
    EXPECT_EQ(filter.Decide(QString::fromLatin1(step.key), start.addMSecs(step.atMs)), step.decision)
        << step.key << " at " << step.atMs;
  }
}

TEST(CrashGuardTest, TheKeyNamesTheFailureAndTheHandlerThatThrew) {
  const auto failure = std::make_exception_ptr(std::runtime_error("boom"));
  const QString place = QStringLiteral("в интерфейсе");
  EXPECT_EQ(CrashGuard::Key(place, failure, QStringLiteral("QTimer@event1")), QStringLiteral("std::runtime_error|QTimer@event1"));
  EXPECT_NE(CrashGuard::Key(place, failure, QStringLiteral("A@event1")), CrashGuard::Key(place, failure, QStringLiteral("B@event1")));
  EXPECT_EQ(CrashGuard::Key(place, std::make_exception_ptr(7), QString()), QStringLiteral("int|"));
  EXPECT_EQ(CrashGuard::Key(place, nullptr, QString()), place);

  QTimer timer;
  timer.setObjectName(QStringLiteral("pump"));
  QEvent event(QEvent::Timer);
  EXPECT_EQ(CrashGuard::Handler(&timer, &event), QStringLiteral("QTimer#pump@event1"));
}

// An object whose event handler throws, delivered through the boundary as the application does.
class Throwing : public QObject {
 public:
  bool event(QEvent*) override { throw std::logic_error("handler failed"); }
};

TEST(CrashGuardTest, TheBoundaryKeepsTheProgramRunning) {
  CrashGuard::Install(true);
  Throwing receiver;
  QEvent event(QEvent::User);
  bool delivered = true;
  EXPECT_NO_THROW(delivered = CrashGuard::Deliver(&receiver, &event, [&] { return receiver.event(&event); }));
  EXPECT_FALSE(delivered);
  EXPECT_TRUE(CrashGuard::Deliver(&receiver, &event, [] { return true; }));
}

QCoro::Task<int> FailsAtOnce() {
  throw std::domain_error("left behind");
  co_return 0;
}

QCoro::Task<> FailsLater(QTimer* timer) {
  co_await qCoro(*timer).waitForTimeout();
  throw std::length_error("later");
}

// A task nobody awaits ends in a failure, before or after its first wait: the log tells of it.
TEST(CrashGuardTest, AFailureOfATaskNobodyAwaitsIsLogged) {
  ReportConsentStore().Save(true);  // the log is written only with the consent
  AppLog::StartFresh();
  CrashGuard::Install(true);
  const QString place = QString::fromUtf8(CrashGuard::UnawaitedPlace);
  Unawaited::Run(FailsAtOnce());
  Unawaited::Run(FailsAtOnce());  // started elsewhere: another key, so logged in full too
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(0);
  Unawaited::Run(FailsLater(&timer));
  ASSERT_TRUE(EventsUntil([] { return AppLog::Snapshot().join(u'\n').contains(QStringLiteral("std::length_error")); }));
  const QString log = AppLog::Snapshot().join(u'\n');
  EXPECT_EQ(log.count(QStringLiteral("СБОЙ ") + place + QStringLiteral(": std::domain_error")), 2) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("СБОЙ ") + place + QStringLiteral(": std::length_error"))) << log.toStdString();
}

TEST(CrashGuardDeathTest, WithoutKeepRunningAFailureEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        CrashGuard::Install(false);
        Throwing receiver;
        QEvent event(QEvent::User);
        CrashGuard::Deliver(&receiver, &event, [&] { return receiver.event(&event); });
      },
      ::testing::ExitedWithCode(EXIT_FAILURE), "");
}

}  // namespace
