/*
 * Drives a UsageSchedule against a recording fake instead of the network, with the consent and
 * account files in a temporary folder. Each test saves an answer, calls Start, Tick or
 * SendCounters directly, and then compares the recorded sends, the number of background hand-offs
 * or the logged lines.
 */
#include <QtCore/QTemporaryDir>

#include <stdexcept>

#include "Shell/Usage/UsageSchedule.h"

namespace {

struct FakeCounters : UsageSchedule::Counters {
  bool due = false;
  bool dueFails = false;
  bool sendFails = false;
  // Each send as "signed in|anonymous" and " final" when it was the last one.
  QStringList sends;
  bool SendDue() override {
    if (dueFails) throw std::runtime_error("no limits");
    return due;
  }
  void Send(bool signedIn, bool final, CancellationToken) override {
    // Thrown before the append, so a failed send leaves no entry in the list.
    if (sendFails) throw std::runtime_error("сети нет");
    sends.append((signedIn ? QStringLiteral("signed in") : QStringLiteral("anonymous")) +
                 (final ? QStringLiteral(" final") : QString()));
  }
};

class UsageScheduleTest : public ::testing::Test {
 protected:
  UsageScheduleTest() {
    // Runs the work inline, so its sends are already recorded when Start or Tick returns and no
    // test has to wait.
    schedule.InBackground = [this](std::function<void()> work) {
      ++background;
      work();
    };
    schedule.Log = [this](const QString& line) { log.append(line); };
  }
  void Consent(std::optional<bool> answer) { UsageConsentStore(folder.filePath(QStringLiteral("consent.txt"))).Save(answer); }

  // Declared before the schedule, whose initialisers build their paths from it.
  QTemporaryDir folder;
  std::shared_ptr<FakeCounters> counters = std::make_shared<FakeCounters>();
  bool disposed = false;
  UsageSchedule schedule{counters, [this] { return disposed; },
                         UsageConsentStore(folder.filePath(QStringLiteral("consent.txt"))),
                         AccountStore(folder.filePath(QStringLiteral("account.json")))};
  int background = 0;
  QStringList log;
};

TEST_F(UsageScheduleTest, OnlyAYesLetsASendGoOut) {
  struct Case {
    const char* name;
    std::optional<bool> consent;
    QStringList sends;
  };
  const Case cases[] = {
      {"not answered", std::nullopt, {}},
      {"no", false, {}},
      {"yes", true, {QStringLiteral("anonymous")}},
  };
  for (const Case& c : cases) {
    counters->sends.clear();
    // The schedule already exists here, so each new answer reaches it only through the file.
    Consent(c.consent);
    schedule.SendCounters(false);
    EXPECT_EQ(counters->sends, c.sends) << c.name;
  }
}

TEST_F(UsageScheduleTest, StartSendsAtOnceInTheBackgroundThenEveryDueTick) {
  Consent(true);
  schedule.Start();
  EXPECT_TRUE(schedule.Timer().isActive());
  EXPECT_EQ(schedule.Timer().interval(), 1000);
  EXPECT_EQ(background, 1);
  // Nothing is due yet, so this tick hands over no work and the count stays at 1.
  schedule.Tick();
  EXPECT_EQ(background, 1);
  counters->due = true;
  AccountStore(folder.filePath(QStringLiteral("account.json"))).Remember(QStringLiteral("a@b.c"), QStringLiteral("A"));
  schedule.Tick();
  EXPECT_EQ(background, 2);
  EXPECT_EQ(counters->sends, QStringList({QStringLiteral("anonymous"), QStringLiteral("signed in")}));

  // The counters are still due, so only this flag can keep the next tick from sending.
  disposed = true;
  schedule.Tick();
  EXPECT_FALSE(schedule.Timer().isActive());
  EXPECT_EQ(background, 2);
}

TEST_F(UsageScheduleTest, TheFinalSendSaysSoAndFailuresAreOnlyLogged) {
  Consent(true);
  schedule.SendCounters(true);
  EXPECT_EQ(counters->sends, QStringList{QStringLiteral("anonymous final")});

  counters->sendFails = true;
  counters->dueFails = true;
  schedule.SendCounters(true);
  // SendDue throws here, and its log line carries the exception's type, while the failed send's
  // line carries its message.
  schedule.Tick();
  EXPECT_EQ(log, QStringList({QStringLiteral("счётчики: не отправились — сети нет"),
                              QStringLiteral("счётчики: расписание — std::runtime_error")}));
}

}  // namespace
