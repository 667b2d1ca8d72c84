/*
 * Drives ServiceHealth with a clock held in a local variable, so an outcome is recorded at an
 * exact second without waiting. One test feeds tables of outcomes and compares the seconds that
 * Recovered carries; the other records crashes until a pause comes back, then checks Begin and
 * UntilText against it. The clock lambda reads the variable by reference, so the time has to be
 * set before the call it is meant for.
 */
#include <QtCore/QDateTime>

#include "Translation/ServiceHealth.h"

namespace {

TEST(ServiceHealthTest, RecoveryIsTimedFromTheFirstTrouble) {
  struct Step {
    double at;
    const char* outcome;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<double> recoveries;
  };
  // In the first case the crash at 1005 does not restart the count: 1030 - 1000 gives 30. In the
  // last one 990 - 1000 would be -10, and 0 is expected.
  const Case cases[] = {
      {"refused, crashed, then ok", {{1000, "refused"}, {1005, "crashed"}, {1030, "ok"}}, {30}},
      {"ok without trouble", {{1000, "ok"}, {1001, "ok"}}, {}},
      {"missing neither starts nor ends trouble", {{1000, "missing"}, {1010, "ok"}, {1020, "timedOut"}, {1025, "missing"}, {1027, "ok"}}, {7}},
      {"a clock that goes back", {{1000, "timedOut"}, {990, "ok"}}, {0}},
  };
  for (const Case& c : cases) {
    double now = 0;
    ServiceHealth health([&] { return now; });
    std::vector<double> recoveries;
    QObject::connect(&health, &ServiceHealth::Recovered, [&](const QString& service, double seconds) {
      EXPECT_EQ(service, QStringLiteral("translation"));
      recoveries.push_back(seconds);
    });
    for (const Step& step : c.steps) {
      now = step.at;
      health.Record(QStringLiteral("translation"), QString::fromLatin1(step.outcome), QStringLiteral("en"));
    }
    EXPECT_EQ(recoveries, c.recoveries) << c.name;
  }
}

TEST(ServiceHealthTest, RepeatedFailuresPauseTheServiceUntilATime) {
  double now = 1'700'000'000;
  ServiceHealth health([&] { return now; });
  EXPECT_FALSE(health.Begin(QStringLiteral("localLanguageModel")).IsPaused());
  CoreBridge::ServicePermission permission;
  // The bound of 10 ends the loop if no pause comes, and the assertion below then reports it.
  for (int i = 0; i < 10 && !permission.IsPaused(); ++i) {
    permission = health.Record(QStringLiteral("localLanguageModel"), QStringLiteral("crashed"), QStringLiteral("model"));
  }
  ASSERT_TRUE(permission.IsPaused());
  EXPECT_TRUE(health.Begin(QStringLiteral("localLanguageModel")).IsPaused());
  EXPECT_FALSE(health.Begin(QStringLiteral("translation")).IsPaused());
  EXPECT_EQ(ServiceHealth::UntilText(permission),
            QDateTime::fromSecsSinceEpoch(static_cast<qint64>(*permission.Until)).toLocalTime().toString(QStringLiteral("HH:mm")));
  EXPECT_EQ(ServiceHealth::UntilText({}), QString());
}

}  // namespace
